/*
 * Tests for the scripted responder: message and input boxes are answered in order from queued
 * replies. Each box shown is recorded with its title, icon and default button. A box with no
 * queued reply gets its default button and is counted as unexpected.
 */
#include "TestSupport.h"
#include "platform/MessageService.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ScriptedResponder, RecordsBoxesAndAnswersFromScript)
{
    auto& msg = testsupport::Messaggi();
    ImpostaTitoloApplicazione("Titolo prog");
    msg.Prevedi(rNo);
    msg.Prevedi(rIgnora);
    EXPECT_EQ(MsgBox("Domanda?", Pulsanti::SiNo, Icona::Domanda), rNo);
    // The fifth argument is the default button, recorded below as pulsantePredefinito.
    EXPECT_EQ(MsgBox("Errore", Pulsanti::InterrompiRiprovaIgnora, Icona::Critica, "T", 2), rIgnora);
    ASSERT_EQ(msg.Messaggi().size(), 2);
    EXPECT_EQ(msg.Messaggi()[0].titolo, "Titolo prog"); // no title: the program's own
    EXPECT_EQ(msg.Messaggi()[0].icona, Icona::Domanda);
    EXPECT_EQ(msg.Messaggi()[1].titolo, "T");
    EXPECT_EQ(msg.Messaggi()[1].pulsantePredefinito, 2);
    EXPECT_TRUE(msg.Inattesi().isEmpty());
}

TEST(ScriptedResponder, UnexpectedBoxGetsDefaultButtonAndIsRecorded)
{
    ScriptedResponder r;
    RichiestaMessaggio q{"x", "t", Pulsanti::InterrompiRiprovaIgnora, Icona::Critica, 2};
    // The default button 2 of Abort/Retry/Ignore is Retry, so that is the answer the unscripted
    // box receives.
    EXPECT_EQ(r.Rispondi(q), rRiprova);
    EXPECT_EQ(r.Inattesi().size(), 1);
}

TEST(ScriptedResponder, InputBoxAnswersAndCancel)
{
    auto& msg = testsupport::Messaggi();
    msg.PrevediInput("12,5");
    // The true flag marks this reply as a cancel, so its text is dropped and InputBox returns an
    // empty string. It is still recorded, which gives two inputs below.
    msg.PrevediInput("ignorato", true);
    EXPECT_EQ(InputBox("Valore?"), "12,5");
    EXPECT_EQ(InputBox("Valore?"), "");
    EXPECT_EQ(msg.Input().size(), 2);
}

TEST(ScriptedResponder, EnterAnswersWithTheDefaultButton)
{
    ScriptedResponder r;
    r.Prevedi(ScriptedResponder::Invio);
    r.Prevedi(ScriptedResponder::Invio);
    // Invio answers with whichever button the box names as default: 2 of Yes/No gives No, 1 gives
    // Yes.
    EXPECT_EQ(r.Rispondi({"x", "t", Pulsanti::SiNo, Icona::Domanda, 2}), rNo);
    EXPECT_EQ(r.Rispondi({"x", "t", Pulsanti::SiNo, Icona::Domanda, 1}), rSi);
    EXPECT_TRUE(r.Inattesi().isEmpty());
}
