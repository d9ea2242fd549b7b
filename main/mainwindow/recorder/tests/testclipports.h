#pragma once

#include "main/mainwindow/recorder/clipconversion.h"
#include "main/mainwindow/recorder/cliprecorder.h"
#include "testsupport/standin.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace velorin::testing {

// The recorder's host as a test sets it; an unset one goes to the host it
// stands in front of, else opens no input, takes every level and finds the
// window activated.
struct TestClipRecorderHost final : recorder::ClipRecorderHost
{
    explicit TestClipRecorderHost(std::unique_ptr<recorder::ClipRecorderHost> behind = nullptr)
        : behind(std::move(behind))
    {}
    std::unique_ptr<recorder::ClipRecorderHost> behind;
    struct
    {
        std::function<QIODevice *(QObject *owner, QString *error)> openInput;
        std::function<bool(QIODevice &input, int percent)> setLevel;
        std::function<bool()> windowActivated;
    } on;
    QIODevice *openInput(QObject *owner, QString *error) override
    {
        if (on.openInput)
            return on.openInput(owner, error);
        return behind ? behind->openInput(owner, error) : nullptr;
    }
    bool setLevel(QIODevice &input, int percent) override
    {
        if (on.setLevel)
            return on.setLevel(input, percent);
        return !behind || behind->setLevel(input, percent);
    }
    bool windowActivated() override
    {
        if (on.windowActivated)
            return on.windowActivated();
        return !behind || behind->windowActivated();
    }
};

// The conversion's dialogs as a test answers them; an unset one goes to the
// dialogs it stands in front of, else answers No, gives no description and
// runs no editor.
struct TestClipDialogs final : recorder::ClipDialogs
{
    explicit TestClipDialogs(std::unique_ptr<recorder::ClipDialogs> behind = nullptr)
        : behind(std::move(behind))
    {}
    std::unique_ptr<recorder::ClipDialogs> behind;
    struct
    {
        std::function<bool(const QString &question)> askYes;
        std::function<QString()> askDescription;
        std::function<void(const QString &text)> tell;
        std::function<void(const QString &commandLine, std::function<void()> finished)> runEditor;
    } on;
    bool askYes(const QString &question) override
    {
        if (on.askYes)
            return on.askYes(question);
        return behind && behind->askYes(question);
    }
    QString askDescription() override
    {
        if (on.askDescription)
            return on.askDescription();
        return behind ? behind->askDescription() : QString();
    }
    void tell(const QString &text) override
    {
        if (on.tell)
            on.tell(text);
        else if (behind)
            behind->tell(text);
    }
    void runEditor(const QString &commandLine, std::function<void()> finished) override
    {
        if (on.runEditor)
            on.runEditor(commandLine, std::move(finished));
        else if (behind)
            behind->runEditor(commandLine, std::move(finished));
        else
            finished();
    }
};

// A progress panel that keeps every text it was given, in order.
struct TestClipProgressPanel final : recorder::ClipProgressPanel
{
    explicit TestClipProgressPanel(QString text = {}) : shown(text) {}
    QString shown;
    QStringList given;
    QString text() const override { return shown; }
    void setText(const QString &text) override
    {
        shown = text;
        given << text;
    }
};

// The clip player's host as a test sets it; unset, no player and no word.
struct TestClipPlayerHost final : recorder::ClipPlayerHost
{
    struct
    {
        std::function<QMediaPlayer *()> player;
        std::function<void(const QString &text)> inform;
    } on;
    QMediaPlayer *player() override { return on.player ? on.player() : nullptr; }
    void inform(const QString &text) override
    {
        if (on.inform)
            on.inform(text);
    }
};

// The test host of a recorder, put in front of its own on first use.
inline TestClipRecorderHost &TestHostOf(recorder::ClipRecorder &recorder)
{
    return StandInFront<TestClipRecorderHost>(
        [&recorder]() -> recorder::ClipRecorderHost & { return recorder.host(); },
        [&recorder](auto host) { return recorder.replaceHost(std::move(host)); });
}

// The test dialogs of a conversion, put in front of its own on first use.
inline TestClipDialogs &TestDialogsOf(recorder::ClipConversion &conversion)
{
    return StandInFront<TestClipDialogs>(
        [&conversion]() -> recorder::ClipDialogs & { return conversion.dialogs(); },
        [&conversion](auto dialogs) { return conversion.replaceDialogs(std::move(dialogs)); });
}

} // namespace velorin::testing
