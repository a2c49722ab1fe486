#pragma once

// One started window on scripted words and randomness, with the means to drive it as a
// player and the event loop would: clicks on its controls, keys through its native window
// (where the platform delivers them), and the ticks of its running timers.

#include "game_window.h"
#include "key_taps.h"
#include "offscreen_notices.h"
#include "scripted.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testing {

inline const QColor windowBack(128, 128, 255);
inline const QColor controlBack(192, 192, 255);
inline const QColor border(0, 0, 0);

struct Window {
    ScriptedRandom *random = nullptr;
    FakeWords *words = nullptr; // the game's, which the window owns
    std::unique_ptr<GameWindow> form;

    // The first game's word is the only word of 12 letters; with the shuffle scripted to
    // leave every letter in place the slots read it in capitals.
    explicit Window(std::map<int, std::vector<std::string>> words = {{6, {"napred"}},
                                                                      {9, {"kompjuter"}},
                                                                      {12, {"napredovanje"}}})
    {
        dropOffscreenNotices();
        auto source = std::make_unique<FakeWords>(std::move(words));
        this->words = source.get();
        auto script = std::make_unique<ScriptedRandom>();
        random = script.get();
        queueNewGame(*random, kodrevina::slotCount, 0, 1);
        form = std::make_unique<GameWindow>(std::move(source), std::move(script));
        form->show();
        form->startUp();
    }

    const kodrevina::Game &game() const { return form->game(); }

    template <typename W = QWidget> W *find(const char *name) const
    {
        return form->findChild<W *>(QString::fromLatin1(name));
    }
    QLineEdit *input() const { return find<QLineEdit>("txtInput"); }
    QString text(const char *name) const
    {
        if (const auto *label = find<QLabel>(name))
            return label->text();
        if (const auto *button = find<QAbstractButton>(name))
            return button->text();
        return find<QLineEdit>(name)->text();
    }
    QString slotCaptions() const
    {
        QString captions;
        for (int i = 0; i < kodrevina::slotCount; ++i)
            captions += text(("lblSlovo" + QByteArray::number(i)).constData());
        return captions;
    }
    bool timerOn(const char *name) const { return find<QTimer>(name)->isActive(); }

    // A tick of a running timer, as the event loop would deliver it; a stopped timer has
    // no tick to give.
    bool fire(const char *name) const
    {
        QTimer *timer = find<QTimer>(name);
        if (!timer || !timer->isActive())
            return false;
        return QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    }
    bool fireClock(int ticks) const
    {
        for (int i = 0; i < ticks; ++i) {
            if (!fire("Vreme"))
                return false;
        }
        return true;
    }

    void click(const char *name, Qt::MouseButton button = Qt::LeftButton) const
    {
        QTest::mouseClick(find(name), button);
    }
    // Start and twelve Stops: every slot shown, the answer box open.
    void revealAll() const
    {
        for (int i = 0; i <= kodrevina::slotCount; ++i)
            click("lblStartStop");
    }

    // Keys as the platform delivers them: to the native window, which hands them to the
    // control with the focus; each a tap of its own, at a person's pace.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        tapKey(form->windowHandle(), key, modifiers);
    }
    void keys(const QString &text) const
    {
        for (const QChar ch : text)
            QTest::keyClick(form->windowHandle(), ch.toLatin1());
    }

    // The box and the game always agree on the answer.
    bool inputInSync() const { return input()->text().toStdString() == game().answer(); }
};

} // namespace testing
