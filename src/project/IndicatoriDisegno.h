#pragma once

#include <QObject>
#include <QString>
#include <vector>

class QFrame;
class QLabel;
class QWidget;

namespace project
{

// The grid, snap and ortho indicators of the drawing pages: one coloured
// label per switch in the option frame of each drawing page (the door-unit
// page has no ortho label), green with "ON" and red with "OFF". A click on
// a label reports the label's name.
class IndicatoriDisegno : public QObject
{
    Q_OBJECT
public:
    // Frames of the building and zones, pipe and door-unit pages; each gets
    // its labels at its top, above what the frame holds already (`sotto`).
    IndicatoriDisegno(QFrame* controlli, QFrame* tubi, QFrame* usp, QWidget* sottoTubi,
                      QWidget* sottoUSP);

    // Captions and colours from the three switches.
    void Aggiorna(bool griglia, bool snap, bool ortho);
    // The labels of a switch: 0 grid, 1 snap, 2 ortho.
    const std::vector<QLabel*>& Etichette(int interruttore) const
    {
        return etichette_.at(size_t(interruttore));
    }

signals:
    void Cliccata(const QString& nome);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    QLabel* Nuova(const QString& nome, QWidget* padre);

    std::vector<std::vector<QLabel*>> etichette_{3};
};

} // namespace project
