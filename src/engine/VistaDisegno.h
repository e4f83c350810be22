#pragma once

#include <QEventLoop>
#include <QPointF>
#include <QPointer>
#include <QWidget>

namespace engine
{

class DrawingEngine;

// The canvas of a drawing engine: paints the engine's scene, reports the
// mouse in drawing units and runs the modal picks.
class VistaDisegno : public QWidget
{
    Q_OBJECT
public:
    explicit VistaDisegno(DrawingEngine& motore, QWidget* parent = nullptr);
    ~VistaDisegno() override;

    // Waits for a click or a key. modo 0: a point; 1: a second point with a
    // rubber rectangle from `primo`. Returns the key: 13, 27 or 2.
    int Scegli(int modo, const QPointF& primo, QPointF& punto);
    bool InScelta() const { return loop_ != nullptr; }
    int ModoScelta() const { return modo_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QPointF Mondo(const QPointF& pixel) const;
    void Termina(int tasto, const QPointF& punto);

    DrawingEngine& motore_;
    QEventLoop* loop_ = nullptr;
    int modo_ = 0;
    QPointF primo_, cursore_, esito_;
    int tasto_ = 27;
};

} // namespace engine
