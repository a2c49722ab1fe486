#include "form1.h"

#include "clickable_label.h"
#include "widget_style.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QShortcut>

#include <QLoggingCategory>

#include <cstdio>

using kodrevina::FocusTarget;
using kodrevina::Game;
using kodrevina::GameTimer;

using namespace kodrevina::style;

namespace {

Q_LOGGING_CATEGORY(lcWindow, "kodrevina.window")

template <typename Widget>
Widget *place(Widget *widget, const char *name, const QRect &geometry)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

QLabel *label(QWidget *parent, const char *name, const QRect &geometry, const QString &caption, const QFont &font,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop)
{
    auto *result = place(new QLabel(caption, parent), name, geometry);
    result->setFont(font);
    result->setAlignment(alignment);
    return result;
}

ClickableLabel *buttonLabel(QWidget *parent, const char *name, const QRect &geometry, const QString &caption)
{
    auto *result = place(new ClickableLabel(caption, parent), name, geometry);
    result->setFont(gameFont(12, false));
    result->setAlignment(Qt::AlignCenter);
    fillBackground(result, controlBack);
    return result;
}

QLineEdit *textBox(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *result = place(new QLineEdit(parent), name, geometry);
    result->setFont(gameFont(11.25, true));
    result->setAlignment(Qt::AlignCenter);
    result->setMaxLength(15);
    fillBackground(result, controlBack);
    return result;
}

// The window's shortcut for a standard command: the platform's keys for it and always the
// usual Ctrl key too, since not every platform binds one (Quit has none on some).
QShortcut *standardShortcut(QWidget *window, const char *name, QKeySequence::StandardKey command,
                            const QKeySequence &usual)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(command);
    if (!keys.contains(usual))
        keys.append(usual);
    auto *shortcut = new QShortcut(window);
    shortcut->setObjectName(QString::fromLatin1(name));
    shortcut->setKeys(keys);
    shortcut->setContext(Qt::WindowShortcut);
    // A held key draws or quits once, as a click does.
    shortcut->setAutoRepeat(false);
    return shortcut;
}

} // namespace

Form1::Form1(std::unique_ptr<kodrevina::WordSource> conn, std::unique_ptr<kodrevina::RandomSource> random,
             QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint),
      conn(std::move(conn)), random(std::move(random))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kodrevina - Demo"));
    setFixedSize(px(5580), px(2565));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, windowBack);
    setPalette(palette);
    setAutoFillBackground(true);

    buildControls();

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

    kodrevina::GameObserver *observer = this;
    game_ = std::make_unique<Game>(*this->conn, *this->random, picVreme->contentsRect().width(), observer);

    connect(lblNova, &ClickableLabel::clicked, this, &Form1::lblNova_Click);
    connect(lblStartStop, &ClickableLabel::clicked, this, &Form1::lblStartStop_Click);
    connect(lblIzlaz, &ClickableLabel::clicked, this, &Form1::lblIzlaz_Click);
    connect(&Timor, &QTimer::timeout, this, &Form1::Timor_Timer);
    connect(&Vreme, &QTimer::timeout, this, &Form1::Vreme_Timer);
    connect(&infoTimer, &QTimer::timeout, this, &Form1::infoTimer_Timer);
    connect(txtInput, &QLineEdit::textChanged, this, &Form1::txtInput_Change);
    txtInput->installEventFilter(this);
    // Ctrl+N and Ctrl+Q work wherever the focus is, the answer box included: a shortcut is
    // matched before the focused widget sees the key press.
    connect(standardShortcut(this, "shortcutNova", QKeySequence::New, QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QShortcut::activated, this, &Form1::lblNova_Click);
    connect(standardShortcut(this, "shortcutIzlaz", QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)),
            &QShortcut::activated, this, &Form1::lblIzlaz_Click);
    // Key preview: the window sees every key release before the control with the focus.
    qApp->installEventFilter(this);
}

Form1::~Form1() = default;

void Form1::buildControls()
{
    picSlova = place(new QFrame(this), "picSlova", twipsRect(150, 300, 3600, 315));
    singleBorder(picSlova);
    fillBackground(picSlova, controlBack);
    picSlova->setFocusPolicy(Qt::ClickFocus);
    const QPoint slotOrigin = picSlova->contentsRect().topLeft();
    for (int i = 0; i < kodrevina::slotCount; ++i) {
        const QByteArray name = "lblSlovo" + QByteArray::number(i);
        QLabel *slot = label(picSlova, name.constData(),
                             twipsRect(-15 + 300 * i, -15, 315, 315).translated(slotOrigin), QString(),
                             gameFont(9.75, true), Qt::AlignCenter);
        singleBorder(slot);
        fillBackground(slot, controlBack);
        lblSlovo[static_cast<std::size_t>(i)] = slot;
    }

    txtInput = textBox(this, "txtInput", twipsRect(150, 750, 3615, 375));
    txtInput->setEnabled(false);
    // Text reaches the answer only through the letter rule: no context menu, no drops and
    // no input method composing behind the key filter's back.
    txtInput->setContextMenuPolicy(Qt::NoContextMenu);
    txtInput->setAcceptDrops(false);
    txtInput->setDragEnabled(false);
    txtInput->setAttribute(Qt::WA_InputMethodEnabled, false);

    Label1 = label(this, "Label1", twipsRect(150, 1200, 2865, 315), QStringLiteral("Racunar je sastavio rec:"),
                   gameFont(11.25, true));
    txtNajduza = textBox(this, "txtNajduza", twipsRect(150, 1500, 3615, 375));
    txtNajduza->setEnabled(false);

    lblStartStop = buttonLabel(this, "lblStartStop", twipsRect(150, 2100, 1515, 375), QStringLiteral("Start"));
    lblInfo = label(this, "lblInfo", twipsRect(1950, 2100, 3465, 315), QString(), gameFont(11.25, true));
    lblNova = buttonLabel(this, "lblNova", twipsRect(3900, 300, 1515, 375), QStringLiteral("Nova"));
    lblIzlaz = buttonLabel(this, "lblIzlaz", twipsRect(3900, 750, 1515, 375), QStringLiteral("Izlaz"));

    picBack1 = place(new QWidget(this), "picBack1", twipsRect(4050, 1200, 1365, 315));
    fillBackground(picBack1, windowBack);
    Label2 = label(picBack1, "Label2", twipsRect(0, 0, 615, 315), QStringLiteral("Poeni:"), gameFont(11.25, true));
    lblPoeni = label(picBack1, "lblPoeni", twipsRect(750, 0, 465, 315), QStringLiteral("0"), gameFont(11.25, true),
                     Qt::AlignHCenter | Qt::AlignTop);

    picVreme = place(new QFrame(this), "picVreme", twipsRect(3900, 1650, 1515, 315));
    singleBorder(picVreme);
    fillBackground(picVreme, windowBack);
    // The bar starts one pixel left of the track's inner edge and grows to the right.
    const QRect track = picVreme->contentsRect();
    picProgres = place(new QWidget(picVreme), "picProgres", QRect(track.left() - 1, track.top(), 1, track.height()));
    fillBackground(picProgres, controlBack);
    // Its first column lies on the track's left border, which stays drawn over it.
    picProgres->setMask(QRegion(1, 0, track.width() + 1, track.height()));
}

void Form1::startUp()
{
    random->seedFromClock();
    show();
    // Draw the window before the first dictionary query; user input waits, so no handler
    // can run before the game exists.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    lblNova_Click();
}

template <typename Action> void Form1::play(Action action)
{
    try {
        action();
    } catch (const kodrevina::WordSourceError &error) {
        Timor.stop();
        Vreme.stop();
        reportFailure(error, this);
        QCoreApplication::exit(1);
        return;
    }
    showGame();
}

void Form1::reportFailure(const kodrevina::WordSourceError &error, QWidget *parent)
{
    const QString message = QString::fromStdString(error.what());
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (!error.detail().empty())
        qCCritical(lcWindow).noquote() << QString::fromStdString(error.detail());
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Kodrevina - Demo"), message, QMessageBox::Ok, parent);
    // File names come from outside: never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void Form1::lblNova_Click() { play([this] { game_->newGame(); }); }

void Form1::lblStartStop_Click() { play([this] { game_->startStop(); }); }

void Form1::lblIzlaz_Click() { close(); }

void Form1::Form1_KeyUp(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers held = event.modifiers();
    play([&] {
        game_->keyUp(event.key(), held.testFlag(Qt::ShiftModifier), held.testFlag(Qt::ControlModifier),
                     held.testFlag(Qt::AltModifier));
    });
}

void Form1::Timor_Timer() { play([this] { game_->flicker(); }); }

void Form1::Vreme_Timer() { play([this] { game_->clockTick(); }); }

void Form1::infoTimer_Timer() { play([this] { game_->clearInfo(); }); }

bool Form1::txtInput_KeyPress(const QKeyEvent &event)
{
    // Copying, cutting and selecting are the box's own business: cutting only removes
    // letters, and the change reaches the game through txtInput_Change.
    if (event.matches(QKeySequence::Copy) || event.matches(QKeySequence::Cut) || event.matches(QKeySequence::SelectAll))
        return false;
    // Pasting and undoing could bring in letters the slots do not hold: closed.
    if (event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Undo) || event.matches(QKeySequence::Redo))
        return true;

    // The game edits from where the player left the cursor and the selection.
    const int cursor = txtInput->cursorPosition();
    const int anchor = txtInput->hasSelectedText()
                           ? (txtInput->selectionStart() == cursor ? txtInput->selectionEnd() : txtInput->selectionStart())
                           : cursor;
    game_->selectInput(anchor, cursor);

    switch (event.key()) {
    case Qt::Key_Backspace:
        play([this] { game_->keyPress(8); });
        return true;
    case Qt::Key_Delete:
        play([this] { game_->deleteKey(); });
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        play([this] { game_->keyPress(13); });
        return true;
    default:
        break;
    }
    const QString text = event.text();
    if (text.isEmpty())
        return false; // cursor movement and the like: the box handles it
    play([&] {
        for (const QChar ch : text)
            game_->keyPress(static_cast<std::int16_t>(ch.unicode()));
    });
    return true;
}

void Form1::txtInput_Change(const QString &text)
{
    if (showingInput_ || text.toStdString() == game_->controls().txtInput.text())
        return;
    // Text that came some other way (a middle-click paste, say) passes the same letter
    // rule; what the rule refuses is put back as it was.
    play([&] { game_->offerInput(text.toStdString()); });
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A held key repeats its release; only the real one counts. The release is taken
        // here, so it does not travel on to the parents and count again.
        if (key->key() == Qt::Key_Space && !key->isAutoRepeat()) {
            Form1_KeyUp(*key);
            return true;
        }
    }
    if (watched == txtInput) {
        if (event->type() == QEvent::KeyPress)
            return txtInput_KeyPress(*static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::InputMethod)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::showGame()
{
    const kodrevina::Controls &c = game_->controls();
    for (std::size_t i = 0; i < lblSlovo.size(); ++i)
        lblSlovo[i]->setText(QString::fromStdString(c.lblSlovo[i]));
    lblStartStop->setText(QString::fromStdString(c.lblStartStop.caption));
    lblStartStop->setEnabled(c.lblStartStop.enabled);
    showInput();
    txtNajduza->setText(QString::fromStdString(c.txtNajduza));
    lblPoeni->setText(QString::fromStdString(c.lblPoeni));
    lblInfo->setText(QString::fromStdString(c.lblInfo));
    picProgres->resize(qRound(c.picProgresWidth), picProgres->height());
}

void Form1::showInput()
{
    const kodrevina::TextBox &box = game_->controls().txtInput;
    const QString text = QString::fromStdString(box.text());
    if (txtInput->text() != text) {
        showingInput_ = true;
        txtInput->setText(text);
        if (box.hasSelection())
            txtInput->setSelection(box.anchor(), box.cursor() - box.anchor());
        else
            txtInput->setCursorPosition(box.cursor());
        showingInput_ = false;
    }
    txtInput->setEnabled(box.enabled);
}

void Form1::timerSwitched(GameTimer timer, bool on)
{
    QTimer &qtimer = timer == GameTimer::Timor ? Timor : timer == GameTimer::Vreme ? Vreme : infoTimer;
    if (on)
        qtimer.start();
    else
        qtimer.stop();
}

void Form1::focusRequested(FocusTarget target)
{
    // The box takes its new state first: a disabled box cannot take the focus.
    showInput();
    (target == FocusTarget::txtInput ? static_cast<QWidget *>(txtInput) : picSlova)->setFocus();
}
