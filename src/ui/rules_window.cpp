/*
 * Builds the companion window that shows the game's rules as read-only text the keyboard can move
 * through. The constructor makes the heading and the text box once and keeps the box in text_;
 * openBeside, called for each opening, relies on that pointer to put the focus in the text.
 */
#include "rules_window.h"

#include "announcer.h"
#include "companion_window.h"
#include "named_context_menu.h"
#include "widget_style.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace kodrevina::style;

namespace {

// The numbers and keys here are plain text, not taken from the game's constants, so a change to
// the rules or the shortcuts must be repeated by hand. By the scoring stated, a five-letter word
// judged after 12 seconds brings 50 - 12 = 38 points.
QString rulesText()
{
    // The adjacent literals join into one string: a line broken in mid-sentence keeps its trailing
    // space, or two words would run together.
    return QStringLiteral(
        "Runda\n"
        "Razmak (Start) pokrece slova, a svaki sledeci Razmak (Stop) otkriva jedno, dok se ne vidi svih "
        "dvanaest.\n"
        "Tada imate 60 sekundi: od tih slova otkucajte sto duzu rec, svako slovo najvise jednom, i pritisnite "
        "Enter.\n"
        "Prihvacena rec donosi 10 poena za svako slovo, manje po jedan za svaku sekundu do ocene. Posle ocene "
        "mozete pokusati s drugom recju: svaki Enter ocenjuje iznova, s trakom kakva je tada (ocena reci je "
        "prazni, ocena jednog slova je ostavlja), i vaze poeni poslednje ocene.\n"
        "Najduze reci (F2) zavrsavaju rundu: posle njih se nista ne ocenjuje i poeni ostaju.\n"
        "Igra dana ima jedan pokusaj: prva ocena, ili isteklo vreme, zavrsava rundu, i poeni ostaju.\n"
        "\n"
        "Recnik\n"
        "Recnik ima samo osnovne oblike reci, ekavski: imenice u nominativu jednine (ili mnozine, kad jednine "
        "nema: novine), glagole u infinitivu, prideve u nominativu jednine muskog roda (neodredjeni i odredjeni "
        "oblik, dobar i dobri), priloge, reci koje se ne menjaju i licne zamenice u nominativu (ja, ti, on). "
        "Promenjeni oblici, kao knjige, lepa, mene ili psi, ne prihvataju se, ni imena mesta i ljudi, kao "
        "Beograd ili Dragana. Racunar bira svoju rec samo medju cestim recima, onima koje igrac zna, a medju "
        "najduzim recima pokazuje samo reci koje se srecu u tekstu, nikad vulgarne.\n"
        "\n"
        "Tasteri\n"
        "Razmak: Start i Stop\n"
        "Enter: ocena reci\n"
        "Tab: do polja za rec, Nova i Izlaz; Razmak pritiska Nova ili Izlaz kad je na njima\n"
        "F1: ova pravila\n"
        "F2: najduze reci od ovih slova (Tab vodi do dugmeta Kopiraj rezultat, Alt+K kopira rezultat igre dana)\n"
        "F3: izgovara slova koja mozete da otkucate (dok kucate, samo slobodna)\n"
        "F4: izgovara koliko je sekundi ostalo\n"
        "Ctrl+N: nova igra\n"
        "Ctrl+Q: izlaz\n"
        "Escape: zatvara ovaj prozor");
}

} // namespace

RulesWindow::RulesWindow(QWidget *gameWindow)
    : QWidget(gameWindow, companionFlags)
{
    setUpCompanion(this, QStringLiteral("pravila"), QStringLiteral("Pravila igre"));

    auto *heading = new QLabel(QStringLiteral("Kako se igra:"), this);
    heading->setObjectName(QStringLiteral("lblPravila"));
    heading->setFont(gameFont(11.25, true));

    auto *text = new QPlainTextEdit(rulesText(), this);
    text->setObjectName(QStringLiteral("txtPravila"));
    text->setAccessibleName(QStringLiteral("Pravila igre"));
    text->setFont(gameFont(11.25, false));
    // Must come before the interaction flags: setReadOnly sets those flags itself and would drop
    // selection by keyboard.
    text->setReadOnly(true);
    // The keyboard moves a caret through the text, line by line, as a screen reader reads it.
    text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    text->setTabChangesFocus(true);
    fillBackground(text, controlBack);
    // The text is painted on the viewport, a widget of its own, so it needs the colour too.
    fillBackground(text->viewport(), controlBack);
    heading->setBuddy(text);
    // The menu deletes itself when closed, so the lambda makes a fresh one for each opening. The
    // filter that holds the lambda is a child of text and goes with it.
    nameContextMenu(
        text, QStringLiteral("Meni pravila"), [text] { return text->createStandardContextMenu(); },
        new Announcer(this));
    text_ = text;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(text);

    resize(400, 550);
}

// The leading :: is needed: inside the member, the bare name would find this method, which takes
// no arguments.
void RulesWindow::openBeside()
{
    ::openBeside(this, parentWidget());
    text_->setFocus();
}
