#include "form1.h"

#include "announcer.h"
#include "best_words_window.h"
#include "button_label.h"
#include "messages.h"
#include "rules_window.h"
#include "time_bar.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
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

Form1::Form1(std::unique_ptr<kodrevina::WordSource> conn, std::unique_ptr<kodrevina::RandomSource> random,
             QWidget *parent)
    : QWidget(parent, Form1Controls::gameWindowFlags), conn(std::move(conn)), random(std::move(random)),
      game_(std::make_unique<Game>(*this->conn, *this->random, static_cast<kodrevina::GameObserver *>(this))),
      validator_(*game_, nullptr)
{
    setObjectName(QStringLiteral("Form1"));
    setupUi(this);
    txtInput->setValidator(&validator_);
    // Where the info line is, so that a magnifier following it looks there.
    najava = new Announcer(this);
    najava->setObjectName(QStringLiteral("najava"));
    najava->setGeometry(lblInfo->geometry());

    Timor.setInterval(10);
    Vreme.setInterval(999);
    infoTimer.setInterval(1600);
    Timor.setObjectName(QStringLiteral("Timor"));
    Vreme.setObjectName(QStringLiteral("Vreme"));
    infoTimer.setObjectName(QStringLiteral("infoTimer"));
    // The timers are named children of the window like its controls, so they can be found
    // by name; being members, they leave the child list before the window deletes it.
    for (QTimer *timer : {&Timor, &Vreme, &infoTimer}) {
        timer->setParent(this);
        timer->setTimerType(Qt::PreciseTimer);
    }

    connect(lblNova, &QAbstractButton::clicked, this, &Form1::lblNova_Click);
    connect(lblStartStop, &QAbstractButton::clicked, this, &Form1::lblStartStop_Click);
    connect(lblIzlaz, &QAbstractButton::clicked, this, &Form1::lblIzlaz_Click);
    connect(&Timor, &QTimer::timeout, this, &Form1::Timor_Timer);
    connect(&Vreme, &QTimer::timeout, this, &Form1::Vreme_Timer);
    connect(&infoTimer, &QTimer::timeout, this, &Form1::infoTimer_Timer);
    connect(txtInput, &QLineEdit::textChanged, this, &Form1::txtInput_Change);
    connect(txtInput, &QLineEdit::returnPressed, this, &Form1::txtInput_KeyPress);
    // Ctrl+N and Ctrl+Q work wherever the focus is, the answer box included: a shortcut is
    // matched before the focused widget sees the key press.
    connect(standardShortcut(this, "shortcutNova", QKeySequence::New, QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QShortcut::activated, this, &Form1::lblNova_Click);
    connect(standardShortcut(this, "shortcutIzlaz", QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)),
            &QShortcut::activated, this, &Form1::lblIzlaz_Click);
    // The round's best words: F2, or a click on the computer's word, once the round is over.
    // The box is disabled, so its clicks are seen through a filter.
    connect(windowShortcut(this, "shortcutNajduze", {QKeySequence(Qt::Key_F2)}), &QShortcut::activated, this,
            &Form1::showBestWords);
    txtNajduza->installEventFilter(this);
    connect(windowShortcut(this, "shortcutPravila", {QKeySequence(Qt::Key_F1)}), &QShortcut::activated, this,
            &Form1::showRules);
}

Form1::~Form1()
{
    // The solver's making holds nothing of the window's; it is waited for, not cut short.
    if (preparing_.joinable())
        preparing_.join();
}

void Form1::startUp()
{
    show();
    // Draw the window before the first dictionary query; user input waits, so no handler
    // can run before the game exists.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    drawFirstGame();
}

void Form1::drawFirstGame()
{
    if (!roundOfTheDay_) {
        game_->newGame();
        return;
    }
    kodrevina::drawRoundOfTheDay(*game_, *roundOfTheDay_);
    setWindowTitle(QStringLiteral("Kodrevina - ") + QString::fromStdString(kodrevina::roundName(*roundOfTheDay_)));
}

template <typename Action> void Form1::play(Action action)
{
    if (failed_)
        return;
    try {
        action();
    } catch (const kodrevina::WordSourceError &error) {
        failed_ = true;
        Timor.stop();
        Vreme.stop();
        reportFailure(error, this);
        QCoreApplication::exit(1);
    }
}

void Form1::reportFailure(const kodrevina::WordSourceError &error, QWidget *parent)
{
    const QString message = kodrevina::dictionaryMessage(error);
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (!error.detail().empty())
        qCCritical(lcWindow).noquote() << QString::fromStdString(error.detail());
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Kodrevina - Demo"), message, QMessageBox::Ok, parent);
    // File names come from outside: never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void Form1::lblNova_Click()
{
    play([this] {
        game_->newGame();
        // After the round of the day, ordinary games.
        if (roundOfTheDay_) {
            roundOfTheDay_.reset();
            setWindowTitle(QStringLiteral("Kodrevina - Demo"));
        }
    });
}

void Form1::lblStartStop_Click()
{
    play([this] { game_->startStop(); });
}

void Form1::lblIzlaz_Click() { close(); }

void Form1::Form1_KeyUp(const QKeyEvent &event)
{
    constexpr Qt::KeyboardModifiers held = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if (event.key() == Qt::Key_Space && !(event.modifiers() & held))
        lblStartStop_Click();
}

void Form1::txtInput_KeyPress()
{
    // Letters have passed the validator on their way in; Enter comes here.
    play([this] { game_->submitAnswer(); });
}

void Form1::txtInput_Change(const QString &text)
{
    // The validator let the text in, so the game takes it; should anything slip past it,
    // the box goes back to the game's answer.
    if (!game_->setAnswer(text.toStdString()))
        txtInput->setText(QString::fromStdString(game_->answer()));
}

void Form1::Timor_Timer() { play([this] { game_->flicker(); }); }

void Form1::Vreme_Timer() { play([this] { game_->clockTick(); }); }

void Form1::infoTimer_Timer() { play([this] { game_->clearMessage(); }); }

void Form1::txtNajduza_Click() { showBestWords(); }

void Form1::prepareSolver(SolverMaker makeSolver)
{
    makeSolver_ = std::move(makeSolver);
    if (game_->roundOver())
        startPreparing();
}

void Form1::prepareBestWords(WordsReader readWords)
{
    prepareSolver([readWords = std::move(readWords)] { return std::make_shared<const kodrevina::Solver>(readWords()); });
    startPreparing();
}

void Form1::startPreparing()
{
    if (!makeSolver_ || preparing_.joinable())
        return;
    preparing_ = std::thread([this, make = makeSolver_] {
        Prepared prepared;
        try {
            prepared.solver = make();
        } catch (const kodrevina::WordSourceError &error) {
            prepared.failure = kodrevina::dictionaryMessage(error);
            qCWarning(lcWindow).noquote() << prepared.failure << QString::fromStdString(error.detail());
        }
        // The window waits for this thread before it goes, so it is there to take the result.
        QMetaObject::invokeMethod(this, [this, prepared = std::move(prepared)] { bestWordsReady(prepared); },
                                  Qt::QueuedConnection);
    });
}

void Form1::bestWordsReady(const Prepared &prepared)
{
    prepared_ = prepared;
    if (najduzeReci && najduzeReci->isVisible())
        showBestWords();
}

void Form1::showBestWords()
{
    // The game closes the round before the list can show a word of it.
    if (!game_->closeRound())
        return;
    startPreparing();
    if (!najduzeReci)
        najduzeReci = new BestWordsWindow(this);
    if (prepared_.solver)
        najduzeReci->showWords(*game_->bestWords(*prepared_.solver));
    else if (!prepared_.failure.isEmpty())
        najduzeReci->showFailure(prepared_.failure);
    else
        najduzeReci->showWaiting();
    najduzeReci->showShareLine(shareText());
    if (!najduzeReci->isVisible())
        najduzeReci->openBeside();
}

QString Form1::shareText() const
{
    if (!roundOfTheDay_ || !prepared_.solver)
        return {};
    const auto best = game_->bestWords(*prepared_.solver);
    const auto line = best ? kodrevina::shareLine(*roundOfTheDay_, *game_, *best) : std::nullopt;
    return line ? QString::fromStdString(*line) : QString();
}

void Form1::showRules()
{
    if (!pravila)
        pravila = new RulesWindow(this);
    pravila->openBeside();
}

void Form1::showEvent(QShowEvent *event)
{
    // Key preview: every key of the window passes its native window before the control
    // with the focus, the answer box included, which would keep the Space release to itself.
    // Installing the filter again is harmless.
    if (QWindow *window = windowHandle())
        window->installEventFilter(this);
    QWidget::showEvent(event);
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtNajduza && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && txtNajduza->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        txtNajduza_Click();
        return true;
    }
    if (watched == windowHandle() && event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A held key repeats its release; only the real one counts.
        if (!key->isAutoRepeat())
            Form1_KeyUp(*key);
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::gameChanged(Change changes)
{
    const Game &game = *game_;
    const Phase phase = game.phase();
    if (has(changes, Change::phase)) {
        lblStartStop->setText(phase == Phase::revealing ? QStringLiteral("Stop") : QStringLiteral("Start"));
        lblStartStop->setEnabled(phase == Phase::drawn || phase == Phase::revealing);
        txtInput->setEnabled(game.takesAnswers());
        if (phase == Phase::revealing)
            Timor.start();
        else
            Timor.stop();
        if (phase == Phase::answering)
            Vreme.start();
        else
            Vreme.stop();
        if (game.roundOver())
            startPreparing();
        txtNajduza->setToolTip(game.roundOver() ? QStringLiteral("Najduze reci od ovih slova: klik ili F2. Tada je "
                                                                 "runda zavrsena: poeni ostaju, nova rec se ne ocenjuje.")
                                                : QString());
    }
    if (has(changes, Change::shownLetters)) {
        for (int i = 0; i < kodrevina::slotCount; ++i) {
            const char letter = game.slotShows(i);
            QLabel *slot = lblSlovo[static_cast<std::size_t>(i)];
            slot->setText(letter ? QString(QLatin1Char(letter)) : QString());
            // The flickering slot keeps its name; a fixed one says its letter, once.
            const QString name = slotName(i, i < game.revealed() ? letter : 0);
            if (slot->accessibleName() != name)
                slot->setAccessibleName(name);
        }
    }
    if (has(changes, Change::answer))
        txtInput->setText(QString::fromStdString(game.answer()));
    if (has(changes, Change::computerWord))
        txtNajduza->setText(QString::fromStdString(game.shownComputerWord()));
    if (has(changes, Change::points)) {
        lblPoeni->setText(QString::number(game.points()));
        lblPoeni->setAccessibleName(pointsName(game.points()));
    }
    if (has(changes, Change::message)) {
        lblInfo->setText(infoText(game.message()));
        // Each message stays its 1.6 s, counted afresh when another comes meanwhile.
        if (game.message() == Message::none) {
            infoTimer.stop();
        } else {
            infoTimer.start();
            // Heard once, with what the player wants to know next.
            najava->announce(QStringLiteral("%1 %2. %3 %4.")
                                 .arg(infoText(game.message()), pointsName(game.points()), Label1->text(),
                                      QString::fromStdString(game.shownComputerWord())));
        }
    }
    if (has(changes, Change::bar)) {
        const double track = picVreme->contentsRect().width();
        const auto width = static_cast<float>((static_cast<double>(game.barTicks()) / Game::answerTicks) * track);
        picProgres->resize(qRound(width), picProgres->height());
        picVreme->setTicks(game.barTicks());
    }
    // A new game ends the view of the last one (no verdict can come while it shows).
    if (najduzeReci && has(changes, Change::newGame))
        najduzeReci->close();
    // Focus last: a control takes it only once enabled.
    if (has(changes, Change::newGame))
        lblStartStop->setFocus();
    if (has(changes, Change::phase) && phase == Phase::answering)
        txtInput->setFocus();
}
