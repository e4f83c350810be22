// Qt's print dialog, its printer properties and the page set-up in Swedish:
// Qt's older Swedish catalogue leaves most of them in English, and the
// program's own Swedish words fill them in.

#include "TestSupport.h"
#include "app/Impostazioni.h"
#include "app/LinguaQt.h"
#include "platform/TraduzioniQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

// Captions of Qt's print dialog, printer properties and page set-up as Qt
// writes them in English.
const char* const kInglesi[] = {"Print",
                                "&Print",
                                "Printer",
                                "&Name:",
                                "P&roperties",
                                "Location:",
                                "Type:",
                                "Output &file:",
                                "&Options >>",
                                "&Options <<",
                                "Print range",
                                "Print all",
                                "Pages from",
                                "to",
                                "Pages",
                                "Current Page",
                                "Selection",
                                "Page Set:",
                                "All Pages",
                                "Odd Pages",
                                "Even Pages",
                                "Copies",
                                "Copies:",
                                "Collate",
                                "Reverse",
                                "Options",
                                "Output Settings",
                                "Color Mode",
                                "Color",
                                "Grayscale",
                                "Double Sided Printing",
                                "Off",
                                "Long side binding",
                                "Short side binding",
                                "Local file",
                                "Write PDF file",
                                "Print to File (PDF)",
                                "Cancel",
                                "Printer Properties",
                                "Page",
                                "Advanced",
                                "Job Options",
                                "Paper",
                                "Page size:",
                                "Width:",
                                "Height:",
                                "Paper source:",
                                "Orientation",
                                "Portrait",
                                "Landscape",
                                "Reverse landscape",
                                "Reverse portrait",
                                "Margins",
                                "Page Layout",
                                "Pages per sheet:",
                                "Page order:",
                                "Millimeters (mm)",
                                "Points (pt)",
                                "Inches (in)",
                                "Custom",
                                "Page Setup",
                                "Preview"};

// Every caption the designer reads in the dialog: its title, labels,
// buttons, group titles, tabs and list items.
QStringList Testi(const QWidget* d)
{
    // Collects the window title and then every caption found below the dialog. findChildren
    // searches recursively and does not skip hidden widgets, so the texts of rows the dialog keeps
    // hidden are checked too. Duplicates are kept. Only empty strings are dropped, so buttons
    // without text add nothing.
    QStringList testi{d->windowTitle()};
    for (const QLabel* l : d->findChildren<QLabel*>())
        testi << l->text();
    for (const QAbstractButton* b : d->findChildren<QAbstractButton*>())
        testi << b->text();
    for (const QGroupBox* g : d->findChildren<QGroupBox*>())
        testi << g->title();
    for (const QTabWidget* t : d->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            testi << t->tabText(i);
    for (const QComboBox* c : d->findChildren<QComboBox*>())
        for (int i = 0; i < c->count(); ++i)
            testi << c->itemText(i);
    testi.removeAll(QString());
    return testi;
}

// Returns the English captions that equal a whole collected text. QStringList::contains compares
// whole strings, so "to" matches only a label that reads exactly "to", never a longer text that
// contains it. The result follows the order of kInglesi, and an empty list means no English is
// left.
QStringList Inglesi(const QStringList& testi)
{
    QStringList rimasti;
    for (const char* inglese : kInglesi)
        if (testi.contains(QString::fromLatin1(inglese)))
            rimasti << QString::fromLatin1(inglese);
    return rimasti;
}

// Runs the event loop five times so that events the dialog posts after it is shown, and those they
// post in turn, are delivered before its texts are read or the next button is clicked.
void Attendi()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// With KV_FOTO set, a picture of the dialog.
void Foto(QWidget* d, const QString& nome)
{
    // Saves a picture only when KV_FOTO is set and not empty. grab() renders the widget, and the
    // format comes from the name's .png suffix.
    if (const QString cartella = qEnvironmentVariable("KV_FOTO"); !cartella.isEmpty())
        d->grab().save(cartella + QLatin1Char('/') + nome);
}

class DialogoStampaSvedese : public testing::Test
{
protected:
    void SetUp() override
    {
        // The assertion below checks that this setting leads to the Swedish Qt catalogue. If it
        // does not, each test stops here instead of reporting English captions that would be
        // expected anyway.
        app::IMPOSTAZIONI.LINGUA = 6000;
        app::TraduciTestiQt();
        ASSERT_EQ(platform::LinguaTraduzioniQt(), QStringLiteral("sv"));
    }
    void TearDown() override
    {
        // Resets the language setting so that later tests in the same run start from the default.
        app::IMPOSTAZIONI.LINGUA = 0;
        platform::InstallaTraduzioniQt(QString()); // Qt's English for the other tests
    }
};

} // namespace

// The print dialog as the drawing print opens it, on the PDF printer, its
// options shown, and its printer properties: no English caption is left.
TEST_F(DialogoStampaSvedese, ThePrintDialogShowsNoEnglish)
{
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setOutputFileName(testsupport::CartellaTemporanea() + QStringLiteral("/prova.pdf"));
    QPrintDialog dialogo(&stampante);
    // These options hide selection, page range and current page, as the drawing print does. Their
    // captions are still read, because Testi also collects hidden widgets.
    dialogo.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialogo.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    QStringList testi, proprieta;
    // A zero timer fires only once exec() below has started its event loop, so the dialog is shown
    // when this runs. Rejecting the dialog at the end of the lambda is what lets exec() return.
    QTimer::singleShot(0, [&] {
        Attendi();
        // The buttons are listed once, before the options are opened. The same list is used later
        // to find the properties button.
        QList<QPushButton*> pulsanti = dialogo.findChildren<QPushButton*>();
        // The options, shown as the designer opens them.
        for (QPushButton* b : pulsanti)
            if (b->text().contains(QLatin1String(">>")))
                b->click();
        Attendi();
        testi = Testi(&dialogo);
        Foto(&dialogo, QStringLiteral("stampa-sv.png"));
        // The printer's properties: the page set-up of the PDF printer.
        QTimer::singleShot(0, [&] {
            Attendi();
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // If no other modal dialog opened, the active modal widget is the print dialog itself.
            // In that case proprieta stays empty and the assertion after exec() fails.
            if (d && d != &dialogo) {
                proprieta = Testi(d);
                Foto(d, QStringLiteral("stampa-proprieta-sv.png"));
                d->reject();
            }
        });
        for (QPushButton* b : pulsanti)
            if (b->objectName() == QLatin1String("properties"))
                b->click();
        dialogo.reject();
    });
    dialogo.exec();
    // If the lambda never ran, testi would be empty and the English check would pass on nothing,
    // so the test stops here instead.
    ASSERT_FALSE(testi.isEmpty());
    // A positive check that Swedish is in use at all. On failure, every collected caption is
    // printed, joined by " | ".
    EXPECT_TRUE(testi.contains(QStringLiteral("Skriv ut"))) << testi.join(" | ").toStdString();
    EXPECT_EQ(Inglesi(testi), QStringList()) << testi.join(" | ").toStdString();
    ASSERT_FALSE(proprieta.isEmpty());
    EXPECT_EQ(Inglesi(proprieta), QStringList()) << proprieta.join(" | ").toStdString();
}

// The page set-up dialog on its own.
TEST_F(DialogoStampaSvedese, ThePageSetupShowsNoEnglish)
{
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setOutputFormat(QPrinter::PdfFormat);
    // The same single-shot pattern as the print dialog: read the page set-up dialog's captions
    // once it is shown, then reject it so exec() returns.
    QPageSetupDialog dialogo(&stampante);
    QStringList testi;
    QTimer::singleShot(0, [&] {
        Attendi();
        testi = Testi(&dialogo);
        Foto(&dialogo, QStringLiteral("impostazione-pagina-sv.png"));
        dialogo.reject();
    });
    dialogo.exec();
    ASSERT_FALSE(testi.isEmpty());
    EXPECT_EQ(Inglesi(testi), QStringList()) << testi.join(" | ").toStdString();
}

// The file dialog's type column calls a folder a folder, and the print
// dialog's refusals read in Swedish, line breaks included.
TEST_F(DialogoStampaSvedese, FoldersAndRefusalsAreSwedish)
{
    // Checks the type name QFileIconProvider gives an existing directory.
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(testsupport::CartellaTemporanea())),
              QStringLiteral("Mapp"));
    // The lookup uses the "QPrintDialog" context, and the translation must keep the "%1"
    // placeholder and the "\n" line break.
    EXPECT_EQ(QCoreApplication::translate(
                  "QPrintDialog", "%1 is a directory.\nPlease choose a different file name."),
              QString::fromUtf8("%1 är en mapp.\nVälj ett annat filnamn."));
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Skriv ut"));
}
