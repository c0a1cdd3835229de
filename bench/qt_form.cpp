// The floor of a start: a plain Qt form of Tintwell's size with 8 labels and
// 8 line edits, built with the same compiler and flags, that bench/run starts
// beside the tool. Whatever the tool takes beyond it is its own doing.
#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Qt form"));
    window.setFixedSize(416, 800);
    auto* form = new QFormLayout(&window);
    for (int row = 1; row <= 8; ++row)
        form->addRow(new QLabel(QStringLiteral("Label %1:").arg(row)), new QLineEdit);
    window.show();
    return QApplication::exec();
}
