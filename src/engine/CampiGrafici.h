#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

namespace engine
{

// The text fields of a graphic record, in the order of a new ".dbf".
struct DefinizioneCampo {
    const char* nome;
    int larghezza;
};

const std::vector<DefinizioneCampo>& CampiStandard();

// Where each field lies inside a raw record (byte 0 is the deletion flag).
class TracciatoRecord
{
public:
    struct Campo {
        QByteArray nome; // upper case
        int inizio = 0;
        int larghezza = 0;
    };

    void Aggiungi(const QByteArray& nome, int larghezza);
    int Lunghezza() const { return lunghezza_; }
    // Index of a field, matched without regard to case; -1 when absent.
    int Indice(const QString& nome) const;
    const Campo& operator[](int i) const { return campi_[static_cast<size_t>(i)]; }
    int Conta() const { return static_cast<int>(campi_.size()); }

    // Indexes of the fields the engine itself uses (-1 when the file lacks one).
    int section = -1, id = -1, descr = -1, layer = -1, vx1 = -1, vy1 = -1, vx2 = -1, vy2 = -1,
        rad = -1, text = -1, ecolor = -1, eline = -1;
    void RisolviStandard();
    bool Completo() const;

private:
    std::vector<Campo> campi_;
    int lunghezza_ = 1;
};

// A field as read: trailing blanks dropped; LAYER and DESCR come back
// left-aligned in at least 10 characters, as the engine wrote them.
QString LeggiValore(const char* record, const TracciatoRecord& t, int campo);
// The same from a field's bytes without their trailing blanks.
QString LeggiValore(QByteArrayView grezzo, const TracciatoRecord& t, int campo);
// Writes the text left-aligned and blank-padded, cut at the field width
// (never inside a UTF-8 character).
void ScriviValore(char* record, const TracciatoRecord& t, int campo, const QString& valore);
// The raw bytes of a field without trailing blanks (keys, ids).
QByteArray ValoreGrezzo(const char* record, const TracciatoRecord& t, int campo);

// A number as written into a field, as the program's TestoNumerico writes it:
// general form, up to 15 significant digits, decimal point.
QString TestoCampo(double valore);
// A field's leading number: comma or point, blanks ignored, 0 when none.
double NumeroCampo(const QString& testo);

QString Riempi10(const QString& testo);

} // namespace engine
