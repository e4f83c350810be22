#pragma once

#include "TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QSize>
#include <QString>
#include <gtest/gtest.h>

namespace testsupport
{

// The current test on a screen of the given size, as the designer has it.
// On such a screen (Xvfb, or the child below) it returns true and the test
// goes on. Otherwise the test program runs this one test again in a child
// whose offscreen screen has that size, the child's result becomes this
// test's, and it returns false: the caller returns at once.
inline bool SulloSchermo(int larghezza, int altezza)
{
    const QScreen* schermo = QGuiApplication::primaryScreen();
    if (schermo && schermo->geometry().size() == QSize(larghezza, altezza))
        return true;
    const char* variabile = "KV_SCHERMO_FIGLIO";
    if (qEnvironmentVariableIsSet(variabile)) {
        ADD_FAILURE() << "the child's screen is not " << larghezza << " x " << altezza;
        return false;
    }
    const QString configurazione = CartellaTemporanea() + QStringLiteral("/schermo.json");
    QFile f(configurazione);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral(R"({"screens": [{"name": "schermo", "x": 0, "y": 0, "width": %1,)"
                           R"( "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96,)"
                           R"( "dpr": 1}]})")
                .arg(larghezza)
                .arg(altezza)
                .toUtf8());
    f.close();
    const auto* prova = testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"),
                    QStringLiteral("offscreen:configfile=") + configurazione);
    ambiente.insert(QString::fromLatin1(variabile), QStringLiteral("1"));
    QProcess figlio;
    figlio.setProcessEnvironment(ambiente);
    figlio.setProcessChannelMode(QProcess::MergedChannels);
    figlio.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=%1.%2")
                      .arg(QString::fromLatin1(prova->test_suite_name()),
                           QString::fromLatin1(prova->name()))});
    const bool finito = figlio.waitForFinished(-1);
    const QString uscita = QString::fromLocal8Bit(figlio.readAll());
    EXPECT_TRUE(finito && figlio.exitStatus() == QProcess::NormalExit && figlio.exitCode() == 0 &&
                uscita.contains(QLatin1String("[  PASSED  ] 1 test")))
        << uscita.toStdString();
    return false;
}

} // namespace testsupport
