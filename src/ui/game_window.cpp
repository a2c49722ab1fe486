#include "game_window.h"

#include "announcer.h"
#include "best_words_window.h"
#include "button_label.h"
#include "check_command.h"
#include "messages.h"
#include "named_context_menu.h"
#include "rules_window.h"
#include "spoken.h"
#include "time_bar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QShortcut>
#include <QWindow>

#include <cstdio>
#include <utility>

using kodrevina::Change;
using kodrevina::Game;
using kodrevina::Message;
using kodrevina::Phase;

namespace {

Q_LOGGING_CATEGORY(lcWindow, "kodrevina.window")

// A shortcut of the window, wherever the focus is in it. A held key acts once, as a click does.
QShortcut *windowShortcut(QWidget *window, const char *name, const QList<QKeySequence> &keys)
{
    auto *shortcut = new QShortcut(window);
    shortcut->setObjectName(QString::fromLatin1(name));
    shortcut->setKeys(keys);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    return shortcut;
}

// The window's shortcut for a standard command: the platform's keys for it and always the
// usual Ctrl key too, since not every platform binds one (Quit has none on some).
QShortcut *standardShortcut(QWidget *window, const char *name, QKeySequence::StandardKey command,
                            const QKeySequence &usual)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(command);
    if (!keys.contains(usual))
        keys.append(usual);
    return windowShortcut(window, name, keys);
}

} // namespace

GameWindow::GameWindow(std::unique_ptr<kodrevina::WordSource> words, std::unique_ptr<kodrevina::RandomSource> random,
                       QWidget *parent)
    : QWidget(parent, GameWindowControls::gameWindowFlags), words_(std::move(words)), random_(std::move(random)),
      game_(std::make_unique<Game>(*words_, *random_, static_cast<kodrevina::GameObserver *>(this))),
      validator_(*game_, nullptr)
{
    setObjectName(QStringLiteral("Form1"));
    setupUi(this);
    answerBox_->setValidator(&validator_);
    // Where the info line is, so that a magnifier following it looks there.
    announcer_ = new Announcer(this);
    announcer_->setObjectName(QStringLiteral("najava"));
    announcer_->setGeometry(messageLabel_->geometry());

    flickerTimer_.setInterval(10);
    clockTimer_.setInterval(999);
    messageTimer_.setInterval(1600);
    flickerTimer_.setObjectName(QStringLiteral("Timor"));
    clockTimer_.setObjectName(QStringLiteral("Vreme"));
    messageTimer_.setObjectName(QStringLiteral("infoTimer"));
    // Named children of the window, found by name like its controls.
    for (QTimer *timer : {&flickerTimer_, &clockTimer_, &messageTimer_}) {
        timer->setParent(this);
        timer->setTimerType(Qt::PreciseTimer);
    }

    connect(newGameButton_, &QAbstractButton::clicked, this, &GameWindow::onNewGame);
    connect(startStopButton_, &QAbstractButton::clicked, this, &GameWindow::onStartStop);
    connect(quitButton_, &QAbstractButton::clicked, this, &QWidget::close);
    connect(&flickerTimer_, &QTimer::timeout, this, [this] { game_->flicker(); });
    connect(&clockTimer_, &QTimer::timeout, this, [this] { game_->clockTick(); });
    connect(&messageTimer_, &QTimer::timeout, this, [this] { game_->clearMessage(); });
    connect(answerBox_, &QLineEdit::textChanged, this, &GameWindow::onAnswerEdited);
    // Letters have passed the validator on their way in; Enter comes here.
    connect(answerBox_, &QLineEdit::returnPressed, this, [this] { game_->submitAnswer(); });
    // A shortcut is matched before the focused widget, the answer box included, sees the key.
    connect(standardShortcut(this, "shortcutNova", QKeySequence::New, QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QShortcut::activated, this, &GameWindow::onNewGame);
    connect(standardShortcut(this, "shortcutIzlaz", QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)),
            &QShortcut::activated, this, &QWidget::close);
    // The round's best words: F2, or a click on the computer's word, once the round is over.
    // The box is disabled, so its clicks are seen through a filter.
    connect(windowShortcut(this, "shortcutNajduze", {QKeySequence(Qt::Key_F2)}), &QShortcut::activated, this,
            &GameWindow::showBestWords);
    computerWordBox_->installEventFilter(this);
    connect(windowShortcut(this, "shortcutPravila", {QKeySequence(Qt::Key_F1)}), &QShortcut::activated, this,
            &GameWindow::showRules);
    addSpokenKeys();
    nameContextMenu(
        answerBox_, QStringLiteral("Meni za vašu reč"), [this] { return answerBox_->createStandardContextMenu(); },
        announcer_);
    // A letter the answer cannot take is said as refused, where a reader echoes every key.
    answerBox_->installEventFilter(this);
    connect(answerBox_, &QLineEdit::inputRejected, this, [this] {
        if (!lastTyped_.isNull())
            announcer_->announce(spoken::refused(*game_, lastTyped_));
    });
}

void GameWindow::spacePressed()
{
    // Space is Start and Stop, but presses Nova or Izlaz where the player moved the focus.
    if (QWidget *focused = focusWidget(); focused == newGameButton_ || focused == quitButton_)
        static_cast<QAbstractButton *>(focused)->click();
    else
        onStartStop();
}

void GameWindow::addSpokenKeys()
{
    // Keys for a player who listens: F3 says the letters there are to type, F4 the time left.
    connect(windowShortcut(this, "shortcutSlova", {QKeySequence(Qt::Key_F3)}), &QShortcut::activated, this,
            [this] { announcer_->announce(spoken::row(*game_)); });
    connect(windowShortcut(this, "shortcutVreme", {QKeySequence(Qt::Key_F4)}), &QShortcut::activated, this,
            [this] { announcer_->announce(spoken::timeLeft(*game_)); });
}

void GameWindow::playRoundOfTheDay(const kodrevina::RoundDate &date)
{
    roundOfTheDay_ = date;
    // Named from the start: a reader says the title as the window appears, before the words are in.
    setWindowTitle(title(QString::fromStdString(kodrevina::roundName(date))));
}

void GameWindow::startUp()
{
    try {
        // The round of the day when one was asked for, else an ordinary game.
        if (roundOfTheDay_)
            kodrevina::drawRoundOfTheDay(*game_, *roundOfTheDay_);
        else
            game_->newGame();
    } catch (const kodrevina::WordSourceError &error) {
        reportFailure(error);
        close();
        return;
    }
    const bool startPressed = firstGame_ == FirstGame::startPressed;
    firstGame_ = FirstGame::drawn;
    if (startPressed)
        game_->startStop();
}

void GameWindow::startUpWhen(const QFuture<void> &wordsIn)
{
    connect(&wordsIn_, &QFutureWatcherBase::finished, this, &GameWindow::startUp);
    wordsIn_.setFuture(wordsIn);
}

void GameWindow::reportFailure(const kodrevina::WordSourceError &error)
{
    const QString message = kodrevina::dictionaryMessage(error);
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (const QString detail = kodrevina::dictionaryDetail(error); !detail.isEmpty())
        qCCritical(lcWindow).noquote() << detail;
    // The box outlives the game's window; its end, not the last window's, ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    auto *box = new QMessageBox(QMessageBox::Critical, title(), message, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // File names come from outside: never read as markup.
    box->setTextFormat(Qt::PlainText);
    QObject::connect(box, &QDialog::finished, qApp, [] { QCoreApplication::exit(1); });
    box->open();
}

void GameWindow::onNewGame()
{
    if (firstGame_ != FirstGame::drawn)
        return;
    game_->newGame();
    // After the round of the day, ordinary games.
    if (roundOfTheDay_) {
        roundOfTheDay_.reset();
        setWindowTitle(title());
    }
}

void GameWindow::onStartStop()
{
    if (firstGame_ == FirstGame::drawn)
        game_->startStop();
    else
        firstGame_ = FirstGame::startPressed;
}

void GameWindow::onAnswerEdited(const QString &text)
{
    // Should anything slip past the validator, the box goes back to the game's answer.
    if (!game_->setAnswer(text.toStdString()))
        answerBox_->setText(QString::fromStdString(game_->answer()));
}

void GameWindow::showBestWords()
{
    // The game closes the round before the list can show a word of it.
    if (!game_->closeRound()) {
        announcer_->announce(QStringLiteral("Najduže reči posle kraja runde."));
        return;
    }
    const std::vector<kodrevina::BestWord> best = *game_->bestWords();
    if (!bestWordsWindow_)
        bestWordsWindow_ = new BestWordsWindow(this);
    const auto &refusal = game_->refusal();
    bestWordsWindow_->showWords(best, refusal ? kodrevina::refusalNote(refusal->word, refusal->note) : QString());
    // Under the list, the round of the day's result, measured by the round's best words.
    const auto line = roundOfTheDay_ ? kodrevina::shareLine(*roundOfTheDay_, *game_, best) : std::nullopt;
    bestWordsWindow_->showShareLine(line ? QString::fromStdString(*line) : QString());
    if (!bestWordsWindow_->isVisible())
        bestWordsWindow_->openBeside();
}

void GameWindow::showRules()
{
    if (!rulesWindow_)
        rulesWindow_ = new RulesWindow(this);
    rulesWindow_->openBeside();
}

void GameWindow::showEvent(QShowEvent *event)
{
    // Key preview: every key passes the native window before the control with the focus,
    // which would keep the Space release to itself. Installing the filter again is harmless.
    if (QWindow *window = windowHandle())
        window->installEventFilter(this);
    QWidget::showEvent(event);
}

bool GameWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == computerWordBox_ && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && computerWordBox_->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        showBestWords();
        return true;
    }
    if (watched == answerBox_ && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        lastTyped_ = typed.size() == 1 && typed.at(0).isPrint() ? typed.at(0) : QChar();
    }
    if (watched == windowHandle()) {
        if (event->type() == QEvent::FocusOut)
            keyStrokes_.forget();
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            && actOnKey(*static_cast<QKeyEvent *>(event)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool GameWindow::actOnKey(const QKeyEvent &key)
{
    const bool press = key.type() == QEvent::KeyPress;
    switch (key.key()) {
    case Qt::Key_Space: {
        // Space acts on the stroke's release, without Shift, Ctrl or Alt.
        constexpr Qt::KeyboardModifiers held = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
        if (press)
            keyStrokes_.press(key);
        else if (keyStrokes_.release(key) && !(key.modifiers() & held))
            spacePressed();
        return false;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The answer box judges on the press: a repeated one never reaches it.
        if (press)
            return !keyStrokes_.press(key);
        keyStrokes_.release(key);
        return false;
    default:
        return false;
    }
}

void GameWindow::gameChanged(Change changes)
{
    if (has(changes, Change::phase)) {
        showPhase();
        // A reader does not hear Qt rename the button: Start turning into Stop is said here.
        if (game_->phase() == Phase::revealing)
            announcer_->announce(QStringLiteral("Stop"));
    }
    if (has(changes, Change::shownLetters))
        showLetters();
    if (has(changes, Change::answer))
        answerBox_->setText(QString::fromStdString(game_->answer()));
    if (has(changes, Change::computerWord))
        computerWordBox_->setText(QString::fromStdString(game_->shownComputerWord()));
    if (has(changes, Change::points))
        pointsLabel_->setText(QString::number(game_->points()));
    if (has(changes, Change::message))
        showMessage();
    if (has(changes, Change::bar)) {
        showBar();
        const int left = Game::answerTicks - game_->clockTicks();
        if (game_->phase() == Phase::answering && spoken::toldUnasked(left))
            announcer_->announce(spoken::timeLeft(*game_));
    }
    if (has(changes, Change::newGame)) {
        // A new game ends the view of the last one (no verdict can come while it shows).
        if (bestWordsWindow_)
            bestWordsWindow_->close();
        startStopButton_->setFocus();
    }
    // Focus last: a control takes it only once enabled.
    if (has(changes, Change::phase) && game_->phase() == Phase::answering)
        answerBox_->setFocus();
    keepFocus();
    // After the focus, which a reader says first: a letter just fixed is heard at once (the
    // twelfth too, over the answer box's name); the flicker says nothing.
    if (const int fixed = game_->revealed(); fixed > lettersTold_)
        announcer_->announce(spoken::letter(game_->letters()[static_cast<std::size_t>(fixed - 1)]));
    lettersTold_ = game_->revealed();
}

void GameWindow::keepFocus()
{
    // Never nothing: a control the player can act on, Nova once the round is over.
    const QWidget *focused = focusWidget();
    if (focused && focused->isEnabled() && focused->isVisible())
        return;
    if (startStopButton_->isEnabled())
        startStopButton_->setFocus();
    else if (answerBox_->isEnabled())
        answerBox_->setFocus();
    else
        newGameButton_->setFocus();
}

void GameWindow::showPhase()
{
    const Phase phase = game_->phase();
    startStopButton_->setText(phase == Phase::revealing ? QStringLiteral("Stop") : QStringLiteral("Start"));
    startStopButton_->setEnabled(phase == Phase::drawn || phase == Phase::revealing);
    answerBox_->setEnabled(game_->takesAnswers());
    if (phase == Phase::revealing)
        flickerTimer_.start();
    else
        flickerTimer_.stop();
    if (phase == Phase::answering)
        clockTimer_.start();
    else
        clockTimer_.stop();
    // A closed round (the round of the day after its verdict) has nothing left to close.
    if (!game_->roundOver())
        computerWordBox_->setToolTip(QString());
    else if (game_->roundClosed())
        computerWordBox_->setToolTip(QStringLiteral("Najduze reci od ovih slova: klik ili F2."));
    else
        computerWordBox_->setToolTip(QStringLiteral("Najduze reci od ovih slova: klik ili F2. Tada je runda "
                                                    "zavrsena: poeni ostaju, nova rec se ne ocenjuje."));
}

void GameWindow::showLetters()
{
    for (int i = 0; i < kodrevina::slotCount; ++i) {
        const char letter = game_->slotShows(i);
        QLabel *slot = slotLabels_[static_cast<std::size_t>(i)];
        slot->setText(letter ? QString(QLatin1Char(letter)) : QString());
        // The flickering slot keeps its name; a fixed one says its letter, once.
        const QString name = slotName(i, i < game_->revealed() ? letter : 0);
        if (slot->accessibleName() != name)
            slot->setAccessibleName(name);
    }
}

void GameWindow::showMessage()
{
    const Message message = game_->message();
    messageLabel_->setText(infoText(message));
    // Each message stays its 1.6 s, counted afresh when another comes meanwhile.
    if (message == Message::none) {
        messageTimer_.stop();
        return;
    }
    messageTimer_.start();
    // Heard once, short, with what the player wants to know next; the computer's word as
    // it is written where the words know it.
    QString word;
    try {
        word = QString::fromStdString(words_->spelling(game_->computerWord()));
    } catch (const kodrevina::WordSourceError &) {
        // Said as shown, then.
    }
    if (word.isEmpty())
        word = QString::fromStdString(game_->shownComputerWord());
    QString said = spoken::verdict(message, game_->points(), word);
    // Why the answer was refused comes last: the computer's word is the more wanted.
    if (const auto &refusal = game_->refusal())
        if (const QString why = spoken::refusal(refusal->word, refusal->note); !why.isEmpty())
            said += QLatin1Char(' ') + why;
    announcer_->announce(said);
}

void GameWindow::showBar()
{
    const double track = timeBar_->contentsRect().width();
    const auto width = static_cast<float>((static_cast<double>(game_->barTicks()) / Game::answerTicks) * track);
    timeFill_->resize(qRound(width), timeFill_->height());
    timeBar_->setTicks(game_->barTicks());
}
