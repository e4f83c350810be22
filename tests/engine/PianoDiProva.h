/*
 * Builds a DXF file in memory as one line per group code and one per value, so tests can make the
 * exact plan they need to read. Each builder method appends its groups to one list per section,
 * such as header variables, line types, layers, blocks, entities or objects, and returns the Piano
 * so calls chain in any order. Dxf assembles the lists in a fixed order: HEADER, then TABLES with
 * LTYPE before LAYER, then BLOCKS, ENTITIES, OBJECTS and EOF. Scrivi writes that text to the
 * temporary folder and returns the path for the readers.
 */
#pragma once

// A DXF plan written group by group, for tests that read one.
#include "TestSupport.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPointF>
#include <QString>
#include <cmath>
#include <gtest/gtest.h>

namespace testsupport
{

// Full path of a file in the temporary folder, used both for the plans written here and for files
// the tests place beside them.
inline QString File(const QString& nome)
{
    return testsupport::CartellaTemporanea() + "/" + nome;
}

// A DXF file made of sections; groups are given as code, value pairs.
class Piano
{
public:
    // Group 9 names the header variable; the one code and value pair after it is its setting.
    Piano& Variabile(const QByteArray& nome, const QByteArray& codice, const QByteArray& valore)
    {
        testa_ << "9" << nome << codice << valore;
        return *this;
    }
    // Colour and flag are written as given, so a test can pass a negative colour or a flag value
    // to make a layer hidden.
    Piano& Layer(const QByteArray& nome, int colore, int flag = 0,
                 const QByteArray& linea = "CONTINUOUS")
    {
        layer_ << "0"
               << "LAYER"
               << "2" << nome << "70" << QByteArray::number(flag) << "62"
               << QByteArray::number(colore) << "6" << linea;
        return *this;
    }
    // Group 40 is the pattern's total length, the sum of the absolute dash values: {10, -10} gives
    // 20, with 73 holding the count 2 and one 49 group per value.
    Piano& TipoLinea(const QByteArray& nome, const QList<double>& trattini)
    {
        double totale = 0;
        for (double t : trattini)
            totale += std::abs(t);
        linee_ << "0"
               << "LTYPE"
               << "2" << nome << "70"
               << "0"
               << "72"
               << "65"
               << "73" << QByteArray::number(trattini.size()) << "40" << QByteArray::number(totale);
        for (double t : trattini)
            linee_ << "49" << QByteArray::number(t);
        return *this;
    }
    // The entities come between BLOCK and ENDBLK, both on layer 0, with the base point in groups
    // 10 and 20.
    Piano& Blocco(const QByteArray& nome, QPointF base, const QList<QByteArray>& entita)
    {
        blocchi_ << "0"
                 << "BLOCK"
                 << "8"
                 << "0"
                 << "2" << nome << "70"
                 << "0"
                 << "10" << QByteArray::number(base.x()) << "20" << QByteArray::number(base.y())
                 << entita << "0"
                 << "ENDBLK"
                 << "8"
                 << "0";
        return *this;
    }
    // Appends one entity's groups to ENTITIES; Linea and Testo in the tests build such lists.
    Piano& E(const QList<QByteArray>& gruppi)
    {
        entita_ << gruppi;
        return *this;
    }
    Piano& Oggetti(const QList<QByteArray>& gruppi)
    {
        oggetti_ << gruppi;
        return *this;
    }
    // Sections with nothing added are still written, each with its opening and closing groups.
    QByteArray Dxf() const
    {
        QList<QByteArray> g;
        g << "0"
          << "SECTION"
          << "2"
          << "HEADER" << testa_ << "0"
          << "ENDSEC";
        g << "0"
          << "SECTION"
          << "2"
          << "TABLES";
        g << "0"
          << "TABLE"
          << "2"
          << "LTYPE" << linee_ << "0"
          << "ENDTAB";
        g << "0"
          << "TABLE"
          << "2"
          << "LAYER" << layer_ << "0"
          << "ENDTAB";
        g << "0"
          << "ENDSEC";
        g << "0"
          << "SECTION"
          << "2"
          << "BLOCKS" << blocchi_ << "0"
          << "ENDSEC";
        g << "0"
          << "SECTION"
          << "2"
          << "ENTITIES" << entita_ << "0"
          << "ENDSEC";
        g << "0"
          << "SECTION"
          << "2"
          << "OBJECTS" << oggetti_ << "0"
          << "ENDSEC";
        g << "0"
          << "EOF";
        // Every group ends with a newline, the last included.
        return g.join('\n') + '\n';
    }
    // Overwrites any earlier file of that name, so tests reuse names such as caso.dxf from case to
    // case.
    QString Scrivi(const QString& nome) const
    {
        QFile f(File(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Dxf());
        return f.fileName();
    }

private:
    QList<QByteArray> testa_, layer_, linee_, blocchi_, entita_, oggetti_;
};

} // namespace testsupport
