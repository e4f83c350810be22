#pragma once

#include <QLabel>

namespace buttonbar
{

class BarraPulsanti;

// The caption under (or beside) a bar button. Pointer input goes to the bar.
class DidascaliaPulsante : public QLabel
{
    Q_OBJECT
public:
    DidascaliaPulsante(BarraPulsanti* barra, int indice, bool aCapo);

    int Indice() const { return indice_; }

    // Caption text in the enabled or in the disabled colour.
    bool Attenuata() const { return attenuata_; }
    void SetAttenuata(bool v);

protected:
    void changeEvent(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void ApplicaColore();

    BarraPulsanti* barra_;
    int indice_;
    bool attenuata_ = false;
    bool inAggiornamento_ = false;
};

} // namespace buttonbar
