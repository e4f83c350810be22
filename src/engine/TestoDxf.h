#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPointF>
#include <QString>
#include <QStringDecoder>
#include <memory>
#include <string>
#include <vector>

namespace engine::dxf
{

// The strings of a DXF file as text: UTF-8 from the 2007 format on, the
// file's code page before; then the special codes (%%c, %%d, %%p, \U+XXXX).
class Decodifica
{
public:
    void Versione(const std::string& acadver);
    void CodePage(const std::string& dwgcodepage);
    // Bytes as text, without interpreting any code.
    QString Grezzo(const std::string& byte) const;
    // A TEXT string: the %% codes and \U+ escapes replaced.
    QString Testo(const std::string& byte) const;
    static QString Speciali(const QString& s);

private:
    bool utf8_ = false;
    QString codePage_;
};

// The look of a run of text.
struct Carattere {
    QString famiglia;
    bool grassetto = false;
    bool corsivo = false;
    double larghezza = 1.0; // width factor
    bool operator==(const Carattere& o) const
    {
        return famiglia == o.famiglia && grassetto == o.grassetto && corsivo == o.corsivo &&
               larghezza == o.larghezza;
    }
};
size_t qHash(const Carattere& c, size_t seed = 0);

// One run of text laid out in the text's own frame (x along the text, y up,
// origin at the insertion point): left end of its base line, the font's
// pixel size in drawing units (so that capitals are as high as asked).
struct Corsa {
    QString testo;
    QPointF a;
    double dimensione = 0;
    double larghezza = 0; // measured advance, drawing units
    Carattere carattere;
    int colore = -1; // -1: the entity's
};

// Measures text with the fonts the view will paint it with.
class Metrica
{
public:
    // Capital height over font pixel size.
    double Maiuscole(const Carattere& c);
    // Width of the text at font pixel size 1.
    double Larghezza(const Carattere& c, const QString& testo);
    double Discesa(const Carattere& c); // at pixel size 1
    static QFont Font(const Carattere& c, int pixel);

private:
    struct Voce {
        std::unique_ptr<QFontMetricsF> m;
        double maiuscole = 0.7;
    };
    Voce& Di(const Carattere& c);
    QHash<Carattere, std::shared_ptr<Voce>> voci_;
};

// TEXT / ATTRIB: one line, justification h (0 left, 1 centre, 2 right,
// 3 aligned, 4 middle, 5 fit) and v (0 base line, 1 bottom, 2 middle, 3 top);
// `lunghezza` is the distance from the first to the second alignment point
// (aligned and fit). Runs are placed relative to the alignment point.
std::vector<Corsa> ImpaginaTesto(Metrica& m, const QString& testo, const Carattere& c,
                                 double altezza, int h, int v, double lunghezza);

// MTEXT: formatting codes, paragraphs, stacking, word wrap in `larghezza`
// (0: none), attachment 1..9 (top/middle/bottom by left/centre/right).
std::vector<Corsa> ImpaginaMText(Metrica& m, const QString& testo, const Carattere& c,
                                 double altezza, double larghezza, int attacco, double interlinea);

// The font family for a style's font file ("arial.ttf" -> "Arial"; shape
// fonts -> a sans serif).
QString FamigliaDaFile(const QString& file);

} // namespace engine::dxf
