// The widget that shows a pixel buffer owned by the core: canvases and image
// gadgets. It paints the buffer as Qt asks, puts a picture that changes
// often straight onto the window, and keeps a canvas's resting picture
// packed.
#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

#include "toolkit/surface.h"

namespace tk::qt {

class QtPictureView : public QWidget {
  public:
    using QWidget::QWidget;
    void SetSurface(const Surface* surface) {
        surface_ = surface;
        update();
    }
    // A canvas's own surface, which this view may pack.
    void SetPackable(Surface* surface) { packable_ = surface; }
    // Shows the picture straight on the window (X11PutPicture) once the loop
    // runs again, as Qt's repaints do, so that a picture changed several
    // times in one turn goes once; no repaint of Qt's waits for it. False
    // where it cannot: the picture is then to be painted as usual.
    bool PutSurface(const Surface* surface);
    // Qt shows an exposed part of a window from its own copy of what it
    // painted, which lacks the pictures put since: they are painted into it
    // first.
    void RepaintIfPut();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    using Queue = std::vector<QPointer<QtPictureView>>;
    static Queue& PutQueue();
    static Queue& RestQueue();
    static void PutQueued();
    static void PackAfterRest(QtPictureView* view);
    static void PackResting();
    static void WatchExposes(QWidget* top);
    bool Packable() const;
    void PaintPacked(QPainter& painter, const QRegion& region) const;
    bool HasChildren() const;
    bool Puttable(const Surface& surface) const;
    bool Uncovered() const;
    void PutNow();

    const Surface* surface_ = nullptr;
    Surface* packable_ = nullptr;
    bool restQueued_ = false;  // to be packed once the canvases rest
    bool put_ = false;         // shown by a put since Qt last painted it
    bool putQueued_ = false;   // to be put once the loop runs again
};

}  // namespace tk::qt
