/*
 * Writes a graphic database out as a release-12 ASCII DXF through the Scrittore class. Scrittore
 * first reads the layer, block and style records into maps of names. It then emits the header,
 * tables, blocks, entities and end of file, in that order, each item as a pair of code and value
 * lines. These pairs gather in a string that goes to ScritturaFile in blocks of about a megabyte,
 * at increasing offsets. The tables and references are built from those maps, so LeggiNomi must
 * run before anything else. ScriviDxf puts the file under its target name only after it is
 * complete and synced.
 */
#include "engine/ScritturaDxf.h"

#include "engine/DatabaseGrafico.h"
#include "engine/ScritturaFile.h"
#include "platform/Errore.h"
#include "platform/FileProvvisori.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine
{

namespace
{

using Vista = std::string_view;

// The buffer is flushed once it reaches this size, so memory stays near a megabyte plus one group.
constexpr size_t kBlocco = 1 << 20; // bytes gathered before each write

// Only spaces and tabs are trimmed, so fields padded with blanks compare equal to bare names.
Vista Togli(Vista v)
{
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
        v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t'))
        v.remove_suffix(1);
    return v;
}

// Uppercases byte by byte; it is used to compare block names without regard to case.
std::string Maiuscolo(std::string s)
{
    for (char& c : s)
        c = char(std::toupper(uchar(c)));
    return s;
}

// from_chars reads a leading integer and stops at the first other character, so "12a" gives 12.
// Empty fields, "+5", a leading letter or a value out of int range give altrimenti.
int Intero(Vista v, int altrimenti)
{
    v = Togli(v);
    int n = 0;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    return r.ec == std::errc() ? n : altrimenti;
}

// The engine's line types as DXF line types: name, description, dashes
// (> 0 dash, < 0 gap, 0 dot) in units of the export's dash length.
struct TipoLinea {
    const char* nome;
    const char* descrizione;
    std::vector<double> trattini;
};
// NomeTipoLinea picks entry k-1 for engine type k, so entries 1 to 4 must stay in the order
// dashed, dotted, dash-dot, divide.
const std::vector<TipoLinea>& TipiLinea()
{
    static const std::vector<TipoLinea> tipi = {
        {"CONTINUOUS", "Solid line", {}},
        {"DASHED", "__ __ __ __", {4, -2}},
        {"DOTTED", ". . . . . .", {0, -2}},
        {"DASHDOT", "__ . __ . __", {4, -2, 0, -2}},
        {"DIVIDE", "__ . . __ . .", {4, -2, 0, -2, 0, -2}},
    };
    return tipi;
}
// Engine line types 2 to 5 are dashed, dotted, dash-dot, dash-dot-dot; the rest solid.
const char* NomeTipoLinea(int linea)
{
    // Engine type 4 gives index 3, "DASHDOT"; types 0, 1 and 6 give "CONTINUOUS".
    return linea >= 2 && linea <= 5 ? TipiLinea()[size_t(linea - 1)].nome : "CONTINUOUS";
}

class Scrittore
{
public:
    // The extra 4096 bytes leave room for the group that crosses kBlocco, so the buffer rarely
    // grows before it is flushed.
    Scrittore(const DatabaseGrafico& db, ScritturaFile& file, double trattino)
        : db_(db), t_(db.Tracciato()), f_(file), trattino_(trattino)
    {
        buf_.reserve(kBlocco + 4096);
    }

    // The tables are built from the maps filled by LeggiNomi, and entities refer to their names,
    // so this order is required.
    void Scrivi()
    {
        LeggiNomi();
        Intestazione();
        Tabelle();
        Blocchi();
        Sezione("ENTITIES");
        db_.Indice().PerOgni("E", [&](uint32_t n) {
            Entita(n);
            return true;
        });
        Fine();
        Gruppo(0, "EOF");
        // Writes whatever stayed under kBlocco after the last group.
        Svuota();
    }

private:
    // The view points into the database's storage and lasts only as long as that field does.
    Vista Campo(uint32_t n, int campo) const
    {
        const QByteArrayView v = db_.CampoGrezzo(n, campo);
        return Togli(Vista(v.data(), size_t(v.size())));
    }

    // ---- output --------------------------------------------------------------

    void Svuota()
    {
        // posizione_ advances by the bytes written, so each block lands right after the previous
        // one.
        f_.Scrivi(posizione_, buf_.data(), buf_.size());
        posizione_ += qint64(buf_.size());
        buf_.clear();
    }
    void Codice(int codice)
    {
        // Eight characters hold any code of up to seven digits; the codes used here have at most
        // three.
        char testo[8];
        const auto r = std::to_chars(testo, testo + sizeof testo, codice);
        // Bounded for the optimiser, which cannot tell that r.ptr lies in testo.
        buf_.append(testo, std::min(size_t(r.ptr - testo), sizeof testo));
        buf_ += '\n';
    }
    // Flushing is checked only after a whole group, so every block written ends at a line end.
    void Gruppo(int codice, Vista valore)
    {
        Codice(codice);
        buf_.append(valore);
        buf_ += '\n';
        if (buf_.size() >= kBlocco)
            Svuota();
    }
    // The temporary string lives until Gruppo returns, and by then it has been copied into buf_.
    void Gruppo(int codice, int valore) { Gruppo(codice, Vista(std::to_string(valore))); }
    // A number field as it is stored (a decimal number), or 0 when it holds none.
    void Numero(int codice, Vista v)
    {
        double d = 0;
        const auto r = std::from_chars(v.data(), v.data() + v.size(), d);
        // A field that is wholly a finite decimal is written unchanged, keeping its stored digits.
        if (!v.empty() && r.ec == std::errc() && r.ptr == v.data() + v.size() && std::isfinite(d)) {
            Gruppo(codice, v);
            return;
        }
        std::string s(v);
        for (char& c : s)
            if (c == ',')
                c = '.';
        // The fallback turns commas into points and accepts a leading number. "3,5" is written as
        // "3.500000" (std::to_string), "1.5m" as "1.500000", and "", "abc" or "inf" as "0".
        const auto r2 = std::from_chars(s.data(), s.data() + s.size(), d);
        const bool ok = r2.ec == std::errc() && std::isfinite(d);
        Gruppo(codice, ok ? Vista(std::to_string(d)) : Vista("0"));
    }
    // Text in the 1252 code page: ASCII and the Latin-1 letters as bytes,
    // the rest as \U+XXXX.
    // A text as its reader shows it: "%%" would start a control code, so
    // each "%" of such a text is written as "%%%" (a percent sign).
    void TestoLetterale(int codice, Vista utf8)
    {
        // Only texts holding "%%" are rewritten, and then every "%" is tripled, so "a%%b" becomes
        // "a%%%%%%b". A lone "%", as in "50%", goes as is.
        if (utf8.find("%%") == Vista::npos) {
            Testo(codice, utf8);
            return;
        }
        std::string s;
        for (const char c : utf8)
            s += c == '%' ? std::string("%%%") : std::string(1, c);
        Testo(codice, s);
    }
    void Testo(int codice, Vista utf8)
    {
        // Printable ASCII passes straight through; anything else is decoded from UTF-8 into code
        // points.
        const bool semplice = std::all_of(
            utf8.begin(), utf8.end(), [](char c) { return uchar(c) >= 0x20 && uchar(c) < 0x80; });
        if (semplice) {
            Gruppo(codice, utf8);
            return;
        }
        std::string s;
        for (const char32_t c : QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toUcs4()) {
            // Control characters become spaces, U+00E9 becomes the byte E9, and U+20AC becomes
            // "\U+20AC". Code points from 0x80 to 0x9F also take the escaped form.
            if (c < 0x20)
                s += ' ';
            else if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
                s += char(uchar(c));
            else
                s += QStringLiteral("\\U+%1")
                         .arg(uint(c), 4, 16, QChar('0'))
                         .toUpper()
                         .toStdString();
        }
        Gruppo(codice, Vista(s));
    }
    void Sezione(Vista nome)
    {
        Gruppo(0, "SECTION");
        Gruppo(2, nome);
    }
    void Fine() { Gruppo(0, "ENDSEC"); }

    // ---- names ---------------------------------------------------------------

    void LeggiNomi()
    {
        // A layer's name falls back to "L" plus its id. A colour that cannot be read or lies
        // outside 1..255 becomes 7. Layers are keyed by integer id, an unreadable id becomes -1,
        // and a repeated id keeps the last record read.
        db_.Indice().PerOgni("L", [&](uint32_t n) {
            std::string nome(Campo(n, t_.descr));
            if (nome.empty())
                nome = std::string("L").append(Campo(n, t_.id));
            int colore = Intero(Campo(n, t_.ecolor), 7);
            if (colore < 1 || colore > 255)
                colore = 7;
            layers_[Intero(Campo(n, t_.id), -1)] = {nome, colore,
                                                    NomeTipoLinea(Intero(Campo(n, t_.eline), 0))};
            return true;
        });
        // Block definitions, and entities whose layer is unknown, name layer "0", so a default one
        // is added to the table when no layer has that name.
        bool zero = false;
        for (const auto& [id, l] : layers_)
            zero = zero || l.nome == "0";
        if (!zero)
            layerZero_ = true;
        // Two blocks of one name would leave one of them out: the later gets its id added.
        std::set<std::string> nomiBlocchi;
        db_.Indice().PerOgni("N", [&](uint32_t n) {
            const std::string id(Campo(n, t_.id));
            std::string nome(Campo(n, t_.descr));
            if (nome.empty())
                nome = "B" + id;
            // Names are compared uppercased. If blocks 3 and 7 are both named "Door", or "door"
            // and "DOOR", the later one becomes "Door_7".
            if (!nomiBlocchi.insert(Maiuscolo(nome)).second) {
                nome += "_" + id;
                nomiBlocchi.insert(Maiuscolo(nome));
            }
            blocchi_[id] = nome;
            return true;
        });
        // Styles map an id to the record index, from which TestoEntita and Tabelle read the name,
        // font and width.
        db_.Indice().PerOgni("S", [&](uint32_t n) {
            stili_[std::string(Campo(n, t_.id))] = n;
            return true;
        });
    }
    Vista NomeLayer(uint32_t n) const
    {
        // The layer field is parsed as an integer, 0 when unreadable; an id missing from the map
        // gives "0".
        const auto it = layers_.find(Intero(Campo(n, t_.layer), 0));
        return it == layers_.end() ? Vista("0") : Vista(it->second.nome);
    }
    Vista TipoLineaLayer(uint32_t n) const
    {
        const auto it = layers_.find(Intero(Campo(n, t_.layer), 0));
        return it == layers_.end() ? Vista("CONTINUOUS") : Vista(it->second.linea);
    }

    // ---- sections ------------------------------------------------------------

    void Intestazione()
    {
        Sezione("HEADER");
        Gruppo(9, "$ACADVER");
        Gruppo(1, "AC1009");
        Gruppo(9, "$DWGCODEPAGE");
        // The code page matches the byte encoding that Testo produces.
        Gruppo(3, "ANSI_1252");
        Fine();
    }

    void Tabelle()
    {
        Sezione("TABLES");
        Gruppo(0, "TABLE");
        Gruppo(2, "LTYPE");
        Gruppo(70, int(TipiLinea().size()));
        for (const TipoLinea& tipo : TipiLinea())
            Tipo(tipo);
        Gruppo(0, "ENDTAB");

        Gruppo(0, "TABLE");
        Gruppo(2, "LAYER");
        // The count includes the default layer 0 when LeggiNomi added it; 462 adds one for
        // STANDARD in the same way.
        Gruppo(70, int(layers_.size()) + (layerZero_ ? 1 : 0));
        auto layer = [&](Vista nome, int colore, Vista linea) {
            Gruppo(0, "LAYER");
            Testo(2, nome);
            Gruppo(70, 0);
            Gruppo(62, colore);
            Gruppo(6, linea);
        };
        if (layerZero_)
            layer("0", 7, "CONTINUOUS");
        for (const auto& [id, l] : layers_)
            layer(l.nome, l.colore, l.linea);
        Gruppo(0, "ENDTAB");

        Gruppo(0, "TABLE");
        Gruppo(2, "STYLE");
        Gruppo(70, int(stili_.size()) + 1);
        Stile("STANDARD", "txt", "1");
        for (const auto& [id, n] : stili_) {
            // A style's width comes from vx2, 1 when the field is empty.
            const Vista larghezza = Campo(n, t_.vx2);
            Stile(Campo(n, t_.descr), Campo(n, t_.text),
                  larghezza.empty() ? Vista("1") : larghezza);
        }
        Gruppo(0, "ENDTAB");
        Fine();
    }

    void Tipo(const TipoLinea& tipo)
    {
        Gruppo(0, "LTYPE");
        Gruppo(2, tipo.nome);
        Gruppo(70, 0);
        Gruppo(3, tipo.descrizione);
        Gruppo(72, 65);
        Gruppo(73, int(tipo.trattini.size()));
        // The pattern length sums the absolute element lengths. For DASHDOT with trattino 0.5,
        // {4,-2,0,-2} gives a total of 4.0 and the elements 2, -1, 0 and -1.
        double totale = 0;
        for (const double t : tipo.trattini)
            totale += std::abs(t) * trattino_;
        Gruppo(40, Vista(std::to_string(totale)));
        for (const double t : tipo.trattini)
            Gruppo(49, Vista(std::to_string(t * trattino_)));
    }

    void Stile(Vista nome, Vista font, Vista larghezza)
    {
        Gruppo(0, "STYLE");
        Testo(2, nome);
        Gruppo(70, 0);
        Gruppo(40, "0.0");
        Numero(41, larghezza);
        Gruppo(50, "0.0");
        Gruppo(71, 0);
        Gruppo(42, "2.5");
        Testo(3, font.empty() ? Vista("txt") : font);
        Gruppo(4, "");
    }

    void Blocchi()
    {
        Sezione("BLOCKS");
        for (const auto& [id, nome] : blocchi_) {
            Gruppo(0, "BLOCK");
            Gruppo(8, "0");
            Testo(2, nome);
            Gruppo(70, 0);
            Gruppo(10, "0.0");
            Gruppo(20, "0.0");
            Gruppo(30, "0.0");
            Testo(3, nome);
            Gruppo(1, "");
            const std::string chiave = "B" + id;
            std::vector<uint32_t> contenuto;
            // Only records whose key is exactly "B" plus the id are kept; any other record the
            // walk yields is skipped.
            db_.Indice().PerOgni(chiave, [&](uint32_t n) {
                if (db_.Chiave(n) == chiave)
                    contenuto.push_back(n);
                return true;
            });
            // A record takes the VERTEX records that follow it, and the loop moves past them so
            // they are not written on their own. [POLYLINE, VERTEX, VERTEX, LINE] writes a
            // polyline with two vertices, then a line.
            for (size_t i = 0; i < contenuto.size();) {
                const uint32_t n = contenuto[i++];
                std::vector<uint32_t> vertici;
                for (; i < contenuto.size() && Campo(contenuto[i], t_.descr) == "VERTEX"; ++i)
                    vertici.push_back(contenuto[i]);
                Entita(n, &vertici);
            }
            Gruppo(0, "ENDBLK");
            Gruppo(8, "0");
        }
        Fine();
    }

    // ---- entities ------------------------------------------------------------

    void Comuni(Vista tipo, uint32_t n)
    {
        Gruppo(0, tipo);
        Testo(8, NomeLayer(n));
        // A missing line type reads as 256, and the entity's own type is written only when it
        // differs from its layer's. Colours outside 0..255, including the 256 default, write no
        // colour group.
        const int linea = Intero(Campo(n, t_.eline), 256);
        if (linea != 256 && Vista(NomeTipoLinea(linea)) != TipoLineaLayer(n))
            Gruppo(6, NomeTipoLinea(linea));
        const int colore = Intero(Campo(n, t_.ecolor), 256);
        if (colore >= 0 && colore < 256)
            Gruppo(62, colore);
    }
    // Writes x, y and z under codes c, c+10 and c+20; z is always 0.
    void Punto(int codice, Vista x, Vista y)
    {
        Numero(codice, x);
        Numero(codice + 10, y);
        Gruppo(codice + 20, "0.0");
    }

    // An entity record; a block's polyline or solid comes with its vertex records.
    void Entita(uint32_t n, const std::vector<uint32_t>* vertici = nullptr)
    {
        const Vista descr = Campo(n, t_.descr);
        auto inizia = [&](Vista tipo) { return descr.substr(0, tipo.size()) == tipo; };
        // Keys starting with "E" mark model-space records. In those, vertices come from "P" plus
        // the id; in a block they come from the following VERTEX records.
        const bool modello = Vista(db_.Chiave(n)).substr(0, 1) == "E";
        // POLYLINE and SOLID are handled first because they need vertices; the remaining prefixes
        // do not clash with each other.
        if (inizia("POLYLINE") || inizia("SOLID")) {
            const std::vector<uint32_t> v = modello || !vertici ? VerticiDi(n) : *vertici;
            if (inizia("SOLID"))
                Solido(n, v);
            else
                Polilinea(n, v, descr.size() > 10 && descr[10] == '1');
            return;
        }
        if (inizia("LINE")) {
            Comuni("LINE", n);
            Punto(10, Campo(n, t_.vx1), Campo(n, t_.vy1));
            Punto(11, Campo(n, t_.vx2), Campo(n, t_.vy2));
        } else if (inizia("POINT")) {
            Comuni("POINT", n);
            Punto(10, Campo(n, t_.vx1), Campo(n, t_.vy1));
        } else if (inizia("CIRCLE")) {
            Comuni("CIRCLE", n);
            Punto(10, Campo(n, t_.vx1), Campo(n, t_.vy1));
            Numero(40, Campo(n, t_.rad));
        } else if (inizia("ARC")) {
            Comuni("ARC", n);
            Punto(10, Campo(n, t_.vx1), Campo(n, t_.vy1));
            Numero(40, Campo(n, t_.rad));
            Numero(50, Campo(n, t_.vx2));
            Numero(51, Campo(n, t_.vy2));
        } else if (inizia("TEXT")) {
            TestoEntita(n, descr);
        } else if (inizia("INSERT")) {
            // The block id follows "INSERT" and is trimmed; a reference to an id with no block
            // writes nothing at all.
            const auto it = blocchi_.find(std::string(Togli(descr.substr(6))));
            if (it == blocchi_.end())
                return;
            Comuni("INSERT", n);
            Testo(2, it->second);
            Punto(10, Campo(n, t_.vx1), Campo(n, t_.vy1));
            // Scale x and y come from vx2 and vy2, and rotation from rad.
            Numero(41, Campo(n, t_.vx2));
            Numero(42, Campo(n, t_.vy2));
            Numero(50, Campo(n, t_.rad));
        } else if (inizia("POLYGON") && modello) {
            Polilinea(n, VerticiDi(n), true);
        }
    }

    void TestoEntita(uint32_t n, Vista descr)
    {
        Comuni("TEXT", n);
        const Vista x = Campo(n, t_.vx1), y = Campo(n, t_.vy1);
        Punto(10, x, y);
        // Height comes from rad and rotation from vx2.
        Numero(40, Campo(n, t_.rad));
        TestoLetterale(1, Campo(n, t_.text));
        Numero(50, Campo(n, t_.vx2));
        // In "TEXT      C12", index 10 holds 'C', meaning centred, and the style id "12" starts at
        // index 11; an unknown style id writes no style.
        if (descr.size() > 11) {
            const auto it = stili_.find(std::string(Togli(descr.substr(11))));
            if (it != stili_.end())
                Testo(7, Campo(it->second, t_.descr));
        }
        if (descr.size() > 10 && descr[10] == 'C') {
            // Centred on the point both ways, as the view draws it.
            Gruppo(72, 1);
            Punto(11, x, y);
            Gruppo(73, 2);
        }
    }

    // The vertex records of a model-space polygon, polyline or solid.
    std::vector<uint32_t> VerticiDi(uint32_t n) const
    {
        std::vector<uint32_t> vertici;
        // Only records whose key equals "P" plus the id are taken, in the order the walk yields
        // them.
        const std::string chiave = std::string("P").append(Campo(n, t_.id));
        db_.Indice().PerOgni(chiave, [&](uint32_t v) {
            if (db_.Chiave(v) == chiave)
                vertici.push_back(v);
            return true;
        });
        return vertici;
    }

    void Polilinea(uint32_t n, const std::vector<uint32_t>& vertici, bool chiusa)
    {
        Comuni("POLYLINE", n);
        // The header point is always the origin. Each vertex repeats the polyline's layer, and
        // SEQEND closes the sequence.
        Gruppo(66, 1);
        Punto(10, "0.0", "0.0");
        Gruppo(70, chiusa ? 1 : 0);
        const std::string layer(NomeLayer(n));
        for (const uint32_t v : vertici) {
            Gruppo(0, "VERTEX");
            Testo(8, layer);
            Punto(10, Campo(v, t_.vx1), Campo(v, t_.vy1));
            // The bulge of the segment that leaves the vertex.
            if (const Vista bulge = Campo(v, t_.vx2); !bulge.empty() && bulge != "0")
                Numero(42, bulge);
        }
        Gruppo(0, "SEQEND");
        Testo(8, layer);
    }

    // A filled triangle or quadrilateral; three corners repeat the last.
    void Solido(uint32_t n, const std::vector<uint32_t>& vertici)
    {
        // Fewer than three vertices write nothing. Three vertices a, b, c are written as a, b, c,
        // c, and beyond four only the first four are used.
        if (vertici.size() < 3)
            return;
        Comuni("SOLID", n);
        for (int i = 0; i < 4; ++i) {
            const uint32_t v = vertici[std::min<size_t>(size_t(i), vertici.size() - 1)];
            Punto(10 + i, Campo(v, t_.vx1), Campo(v, t_.vy1));
        }
    }

    const DatabaseGrafico& db_;
    const TracciatoRecord& t_;
    ScritturaFile& f_;
    qint64 posizione_ = 0;
    std::string buf_;
    struct Layer {
        std::string nome;
        int colore = 7;
        const char* linea = "CONTINUOUS";
    };
    double trattino_ = 1;
    std::map<int, Layer> layers_;
    bool layerZero_ = false;
    std::map<std::string, std::string> blocchi_; // id -> name
    std::map<std::string, uint32_t> stili_;      // id -> record
};

} // namespace

void ScriviDxf(const DatabaseGrafico& db, const QString& file, double trattino)
{
    const QFileInfo info(file);
    // Written under a name of its own beside the target, renamed when
    // complete; what a writer killed earlier left there goes first.
    platform::RimuoviProvvisoriAbbandonati(info.absolutePath());
    const QString parziale = platform::NomeProvvisorio(info.absoluteFilePath());
    try {
        ScritturaFile f(parziale, ScritturaFile::Modo::Nuovo);
        // A dash length that is not positive or not finite becomes 1.
        Scrittore(db, f, trattino > 0 && std::isfinite(trattino) ? trattino : 1.0).Scrivi();
        f.Sincronizza();
        ScritturaFile::Rinomina(parziale, info.absoluteFilePath()); // held until then
    } catch (...) {
        // A failure to remove the partial file is swallowed, so the first error is what
        // propagates.
        try {
            ScritturaFile::Rimuovi(parziale);
        } catch (const platform::Errore&) {
        }
        throw;
    }
}

} // namespace engine
