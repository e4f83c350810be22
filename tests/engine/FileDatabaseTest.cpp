/*
 * Checks the engine's on-disk database pair, a ".dbf" of records and a ".ndx" of key order,
 * through DrawingEngine and DatabaseGrafico. Prepara builds and releases a small database that
 * most cases start from. Chiavi turns the engine's record order into strings, so two openings can
 * be compared. The cases check that shapelib can read the ".dbf", that a lost or broken index
 * comes back in the same order, and that changes reach the disk. Damaged, foreign or
 * marked-unreadable files must be refused with an error, and their bytes must stay as they were.
 */
#include "TestSupport.h"
#include "engine/DatabaseGrafico.h"
#include "engine/DisegnoIlleggibile.h"
#include "engine/DrawingEngine.h"
#include "platform/Errore.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <shapefil.h>

using namespace engine;

namespace
{

// Every name lies in the test's temporary folder; callers add ".dbf" or ".ndx" to reach the files
// of the pair.
QString Nome(const QString& base = "DBCCalid")
{
    return testsupport::CartellaTemporanea() + "/" + base;
}

QStringList Chiavi(DrawingEngine& dbc)
{
    QStringList k;
    // Walks from the first record to the end one step at a time, so two lists are equal only when
    // keys and positions match at every step, not just as sets.
    for (dbc.DbcPrimoRecord(); !dbc.DbcFineRecord(); dbc.DbcAvanza(1))
        k << dbc.DbcLeggiCampo("SECTION") + dbc.DbcLeggiCampo("ID") + "#" +
                 QString::number(dbc.DbcPosizione());
    return k;
}

void Scrivi(const QString& file, const QByteArray& dati)
{
    QFile f(file);
    // A fatal assertion here returns only from this helper; the calling test goes on and fails
    // later on the contents it reads.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dati);
}

QByteArray Leggi(const QString& file)
{
    QFile f(file);
    // A missing or unopenable file reads as an empty array, so comparisons with expected bytes
    // fail instead of throwing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small database with a deleted record, released.
QStringList Prepara()
{
    // One layer record plus 12 lines with an empty id gives 13 records; the lines are then found
    // as "E1" to "E12", so a later point becomes "E13".
    DrawingEngine dbc;
    dbc.DbcCreaDatabase(Nome(), 50);
    dbc.DbcCreaLayer("0", 7, 0);
    for (int i = 0; i < 12; ++i)
        dbc.DbcAggiungiLinea("", i, 0, i, 1);
    dbc.DbcCerca("E3");
    dbc.DbcCancellaRecord();
    const QStringList chiavi = Chiavi(dbc);
    // Selecting the empty name releases the database, which writes both files; the cases read them
    // only after this.
    dbc.DbcSelezionaDatabase("");
    return chiavi;
}

// Returns the error number, or 0 when the open succeeds; on failure the description must not be
// empty and the engine must be left with no current record.
int ErroreAprendo(const QString& nome)
{
    DrawingEngine dbc;
    try {
        dbc.DbcSelezionaDatabase(nome);
    } catch (const platform::Errore& e) {
        EXPECT_FALSE(e.Descrizione().isEmpty());
        EXPECT_TRUE(dbc.DbcFineRecord());
        return e.Numero();
    }
    return 0;
}

} // namespace

TEST(FileDatabase, TheFilePairIsADbaseFileThatShapelibReads)
{
    Prepara();
    ASSERT_TRUE(QFile::exists(Nome() + ".dbf"));
    ASSERT_TRUE(QFile::exists(Nome() + ".ndx"));
    EXPECT_FALSE(QFile::exists(Nome() + ".cpg"));
    DBFHandle h = DBFOpen(QFile::encodeName(Nome() + ".dbf").constData(), "rb");
    ASSERT_NE(h, nullptr);
    // 13 = the layer plus 12 lines; the record removed with DbcCancellaRecord stays in the file
    // with its deletion flag set, as the count of 1 below shows.
    EXPECT_EQ(DBFGetRecordCount(h), 13);
    int cancellati = 0;
    for (int i = 0; i < DBFGetRecordCount(h); ++i)
        cancellati += DBFIsRecordDeleted(h, i) ? 1 : 0;
    EXPECT_EQ(cancellati, 1);
    const int descr = DBFGetFieldIndex(h, "DESCR");
    // Record 0 is the layer, so the 0-based record 1 is the first line.
    EXPECT_STREQ(DBFReadStringAttribute(h, 1, descr), "LINE");
    DBFClose(h);
}

TEST(FileDatabase, MissingOrBrokenIndexIsRebuiltWithTheSameOrder)
{
    const QStringList chiavi = Prepara();
    const QByteArray ndx = Leggi(Nome() + ".ndx");
    // Four damages to the index: removed (the null array), replaced by unrelated text, its last
    // four bytes cut, and four bytes at offset 16 set to 0x7f.
    const QList<QByteArray> guasti = {QByteArray(), QByteArray("garbage"), ndx.left(ndx.size() - 4),
                                      QByteArray(ndx).replace(16, 4, QByteArray(4, '\x7f'))};
    for (const QByteArray& g : guasti) {
        if (g.isNull())
            QFile::remove(Nome() + ".ndx");
        else
            Scrivi(Nome() + ".ndx", g);
        DrawingEngine dbc;
        dbc.DbcSelezionaDatabase(Nome());
        EXPECT_EQ(Chiavi(dbc), chiavi);
        dbc.DbcSelezionaDatabase("");
        // Releasing after each reopen must write an index equal to the original, so the rebuilt
        // order is the one saved before.
        EXPECT_EQ(Leggi(Nome() + ".ndx"), ndx) << "the index is written again on release";
    }
}

TEST(FileDatabase, RecordsAppendedWithoutTheIndexAreFoundAfterReopening)
{
    // What a crash between the records and the index leaves behind.
    Prepara();
    const QByteArray ndx = Leggi(Nome() + ".ndx");
    {
        DrawingEngine dbc;
        dbc.DbcSelezionaDatabase(Nome());
        dbc.DbcAggiungiPunto("", 5, 5);
        dbc.DbcSelezionaDatabase("");
    }
    Scrivi(Nome() + ".ndx", ndx);
    DrawingEngine dbc;
    dbc.DbcSelezionaDatabase(Nome());
    // The file now holds 14 records with one deleted, so 13 are counted, although the index
    // written back knows only the first 13 physical ones.
    EXPECT_EQ(dbc.DbcNumeroRecord(), 13);
    dbc.DbcCerca("E13");
    EXPECT_TRUE(dbc.DbcTrovato());
    EXPECT_EQ(dbc.DbcLeggiCampo("DESCR").trimmed(), "POINT");
}

TEST(FileDatabase, UnreadableFilesGiveAClearErrorAndStayUntouched)
{
    Prepara();
    const QByteArray buono = Leggi(Nome() + ".dbf");
    // Only a missing file has a fixed code; the other refusals just need a nonzero number.
    EXPECT_EQ(ErroreAprendo(Nome("Missing")), platform::codici::FileNonTrovato);

    Scrivi(Nome("Empty") + ".dbf", QByteArray());
    EXPECT_NE(ErroreAprendo(Nome("Empty")), 0);

    Scrivi(Nome("Garbage") + ".dbf", QByteArray(600, 'x'));
    EXPECT_NE(ErroreAprendo(Nome("Garbage")), 0);

    Scrivi(Nome("Short") + ".dbf", buono.left(buono.size() - 700));
    EXPECT_NE(ErroreAprendo(Nome("Short")), 0);
    // The refused file must keep its exact bytes; nothing is written to it on a failed open.
    EXPECT_EQ(Leggi(Nome("Short") + ".dbf"), buono.left(buono.size() - 700));

    // A dBASE file of another program.
    DBFHandle h = DBFCreate(QFile::encodeName(Nome("Foreign") + ".dbf").constData());
    DBFAddField(h, "NAME", FTString, 20, 0);
    DBFAddField(h, "AREA", FTDouble, 12, 3);
    DBFWriteStringAttribute(h, 0, 0, "x");
    DBFClose(h);
    const QByteArray estraneo = Leggi(Nome("Foreign") + ".dbf");
    EXPECT_NE(ErroreAprendo(Nome("Foreign")), 0);
    EXPECT_EQ(Leggi(Nome("Foreign") + ".dbf"), estraneo);
}

TEST(FileDatabase, ACopiedUpperCasePairIsAccepted)
{
    const QStringList chiavi = Prepara();
    ASSERT_TRUE(QFile::copy(Nome() + ".dbf", Nome("DXF") + ".DBF"));
    ASSERT_TRUE(QFile::copy(Nome() + ".ndx", Nome("DXF") + ".NDX"));
    DrawingEngine dbc;
    dbc.DbcSelezionaDatabase(Nome("DXF"));
    EXPECT_EQ(Chiavi(dbc), chiavi);
    dbc.DbcCerca("E1");
    dbc.DbcScriviCampo("TEXT", "changed");
    dbc.DbcSelezionaDatabase("");
    // The release must write back to the upper-case ".DBF" it opened, not create a lower-case file
    // beside it; the reopen below reads the change from there.
    EXPECT_FALSE(QFile::exists(Nome("DXF") + ".dbf"));
    dbc.DbcSelezionaDatabase(Nome("DXF"));
    dbc.DbcCerca("E1");
    EXPECT_EQ(dbc.DbcLeggiCampo("TEXT"), "changed");
}

TEST(FileDatabase, EnginesShareOneCopyAndSeeFilesReplacedOnDisk)
{
    Prepara();
    DrawingEngine a, b;
    a.DbcSelezionaDatabase(Nome());
    b.DbcSelezionaDatabase(Nome());
    a.DbcAggiungiPunto("q", 1, 1);
    // Engine b sees the point added through engine a before any release, so both work on one copy
    // in memory.
    b.DbcCerca("Eq");
    EXPECT_TRUE(b.DbcTrovato());
    a.DbcSelezionaDatabase("");
    b.DbcSelezionaDatabase("");

    // Another database copied over the files (a restored copy).
    {
        DrawingEngine c;
        c.DbcCreaDatabase(Nome("Other"), 50);
        c.DbcAggiungiPunto("z", 0, 0);
        c.DbcSelezionaDatabase("");
    }
    QFile::remove(Nome() + ".dbf");
    QFile::remove(Nome() + ".ndx");
    QFile::copy(Nome("Other") + ".dbf", Nome() + ".dbf");
    QFile::copy(Nome("Other") + ".ndx", Nome() + ".ndx");
    // Both engines were released before the files were replaced, so selecting again reads the new
    // pair: one record, "Ez".
    a.DbcSelezionaDatabase(Nome());
    EXPECT_EQ(a.DbcNumeroRecord(), 1);
    a.DbcCerca("Ez");
    EXPECT_TRUE(a.DbcTrovato());
}

TEST(FileDatabase, ChangesAreOnDiskAfterReleaseAndWhenTheEngineCloses)
{
    Prepara();
    {
        DrawingEngine dbc;
        dbc.DbcSelezionaDatabase(Nome());
        dbc.DbcAggiungiTesto("t", 0, 0, "L", 1, 0, 0, "kept");
        // no release: closing the engine writes it
    }
    // The engine went out of scope without a release; its destructor's write is what lets
    // DatabaseGrafico find the text. Cerca returns a record number, with 0 meaning not found.
    auto db = DatabaseGrafico::Apri(Nome());
    const uint32_t n = db->Cerca("Et");
    ASSERT_NE(n, 0u);
    EXPECT_EQ(db->Campo(n, "TEXT"), "kept");
}

TEST(FileDatabase, ADamagedPairIsRefusedNamingTheFileAndLeftUntouched)
{
    Prepara();
    const QByteArray buono = Leggi(Nome() + ".dbf");
    const QByteArray ndx = Leggi(Nome() + ".ndx");
    DBFHandle h = DBFOpen(QFile::encodeName(Nome() + ".dbf").constData(), "rb");
    ASSERT_NE(h, nullptr);
    // The header length, record length and TEXT field offset come from shapelib's handle, so the
    // damages below hit exact bytes of the file.
    const int testa = h->nHeaderLength, lunghezza = h->nRecordLength;
    const int n = DBFGetRecordCount(h), text = h->panFieldOffset[DBFGetFieldIndex(h, "TEXT")];
    DBFClose(h);
    auto conta = [&](int c) {
        QByteArray b = buono;
        for (int i = 0; i < 4; ++i)
            b[4 + i] = char((c >> (8 * i)) & 0xff);
        return b;
    };
    auto record = [&](int r, int posizione, const QByteArray& byte) {
        // Replaces bytes starting at the header length, plus r whole records, plus the given
        // position inside record r.
        return QByteArray(buono).replace(testa + r * lunghezza + posizione, byte.size(), byte);
    };
    const struct {
        const char* caso;
        QByteArray dbf;
    } casi[] = {
        {"header counts one record more", conta(n + 1)},
        {"header counts one record less", conta(n - 1)},
        {"header counts none", conta(0)},
        {"last record cut short", buono.left(buono.size() - 10)},
        {"a part of a record after the last", buono + QByteArray(20, ' ')},
        {"a record zeroed", record(4, 0, QByteArray(lunghezza, '\0'))},
        {"a zero byte inside a text", record(2, text + 3, QByteArray(1, '\0'))},
        {"a deletion flag that is neither blank nor star", record(1, 0, "#")},
        {"bytes that are not UTF-8", record(3, text, "\xff\xfe")},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        Scrivi(Nome() + ".dbf", c.dbf);
        Scrivi(Nome() + ".ndx", ndx);
        QString descrizione;
        EXPECT_NE(testsupport::NumeroErrore(
                      [&] {
                          DrawingEngine dbc;
                          dbc.DbcSelezionaDatabase(Nome());
                      },
                      &descrizione),
                  0);
        // Every refusal must name the ".dbf" path and say "damaged", and, as checked next, leave
        // both files byte for byte as written.
        EXPECT_TRUE(descrizione.contains(Nome() + ".dbf")) << descrizione.toStdString();
        EXPECT_TRUE(descrizione.contains("damaged")) << descrizione.toStdString();
        EXPECT_EQ(Leggi(Nome() + ".dbf"), c.dbf);
        EXPECT_EQ(Leggi(Nome() + ".ndx"), ndx);
    }
}

TEST(FileDatabase, WhatTheWritersMakeIsAccepted)
{
    // Text with accents and every byte the writers make, with and without
    // the end-of-file mark.
    QStringList chiavi;
    {
        DrawingEngine dbc;
        dbc.DbcCreaDatabase(Nome(), 50);
        dbc.DbcCreaLayer("0", 7, 0);
        dbc.DbcAggiungiTesto("t", 0, 0, "L", 1, 0, 0, QStringLiteral("perché è così\t«€»"));
        // The text holds an embedded zero byte; its record is deleted before the release, but it
        // is still written to the file.
        dbc.DbcAggiungiTesto("z", 0, 0, "L", 1, 0, 0, QString::fromUtf8("a\0b", 3));
        // 300 copies of "è", which take 600 bytes in UTF-8.
        dbc.DbcAggiungiTesto("u", 0, 0, "L", 1, 0, 0, QString(300, QChar(0x00e8)));
        dbc.DbcCerca("Ez");
        dbc.DbcCancellaRecord();
        chiavi = Chiavi(dbc);
        dbc.DbcSelezionaDatabase("");
    }
    const QByteArray buono = Leggi(Nome() + ".dbf");
    // The release ends the file with the 0x1a end-of-file mark; the loop opens the file both with
    // it and with it cut off.
    ASSERT_EQ(buono.back(), '\x1a');
    for (const QByteArray& dbf : {buono, buono.left(buono.size() - 1)}) {
        Scrivi(Nome() + ".dbf", dbf);
        DrawingEngine dbc;
        dbc.DbcSelezionaDatabase(Nome());
        EXPECT_EQ(Chiavi(dbc), chiavi);
        dbc.DbcCerca("Et");
        EXPECT_EQ(dbc.DbcLeggiCampo("TEXT"), QStringLiteral("perché è così\t«€»"));
    }
}

TEST(FileDatabase, ADatabaseMarkedUnreadableIsRefusedWithItsTextAndNeverReplaced)
{
    Prepara();
    const QByteArray danneggiato = Leggi(Nome() + ".dbf").left(200);
    Scrivi(Nome() + ".dbf", danneggiato);
    const QByteArray ndx = Leggi(Nome() + ".ndx");
    DrawingEngine dbc;
    // The mark is set through the ".dbf" path but is found by the bare name, while another name
    // stays unmarked.
    dbc.DbcSegnaIlleggibile(Nome() + ".dbf", "the strip drawing cannot be read");
    EXPECT_TRUE(dbc.DbcIlleggibile(Nome()));
    EXPECT_FALSE(dbc.DbcIlleggibile(Nome("DBCMain")));
    const std::function<void()> passi[] = {[&] { dbc.DbcSelezionaDatabase(Nome()); },
                                           [&] { dbc.DbcCreaDatabase(Nome(), 50); }};
    for (const auto& passo : passi) {
        try {
            passo();
            ADD_FAILURE() << "not refused";
        } catch (const DisegnoIlleggibile& e) {
            EXPECT_EQ(e.Descrizione(), "the strip drawing cannot be read");
            // Both a select and a create are refused with number 321 and the stored text.
            EXPECT_EQ(e.Numero(), 321);
        }
        // After each refusal the engine is left with no current record, and neither file has been
        // replaced.
        EXPECT_TRUE(dbc.DbcFineRecord());
        EXPECT_EQ(Leggi(Nome() + ".dbf"), danneggiato);
        EXPECT_EQ(Leggi(Nome() + ".ndx"), ndx);
    }
    // Lifted: the file is read again (and found damaged), or made anew.
    dbc.DbcSegnaIlleggibile(Nome(), QString());
    EXPECT_FALSE(dbc.DbcIlleggibile(Nome()));
    // With the mark lifted, the truncated 200-byte file is read again and refused with the same
    // number 321.
    EXPECT_EQ(ErroreAprendo(Nome()), 321);
    dbc.DbcCreaDatabase(Nome(), 50);
    dbc.DbcSelezionaDatabase("");
    // Creating anew replaces the damaged pair, and after release the database opens without error.
    EXPECT_EQ(ErroreAprendo(Nome()), 0);
}
