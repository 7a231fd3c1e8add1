#pragma once
// A desk command that finds the company file still opening in the
// in-process package (opened ahead as the desk's session starts) runs once
// the open is over, and the window's thread never waits for it: the wait
// runs on a worker under the busy cursor while the window goes on handling
// events, then the command runs as it would have at once. Commands given
// meanwhile run in the order given, each once: one given again under the
// same name while it waits takes the place of the first (a search given
// twice runs once, with the newer criteria). A command whose context object
// is gone by then is dropped.
#include <QObject>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

#include "app/kit/BackgroundWork.h"

namespace torvane {

class TMainForm;

class TCompanyFileWait : public QObject {
public:
    // The program's one wait, a child of the application object.
    static TCompanyFileWait& Instance();

    // Runs run now when no open of the desk's company file is under way
    // (or there is no desk), else once the open has ended.
    void Run(const std::string& name, QObject* context, std::function<void()> run);
    // Commands are waiting for the open.
    bool Waiting() const { return !waiting_.empty(); }

private:
    struct TWaiting {
        std::string Name;
        QPointer<QObject> Context;
        bool HasContext = false;
        std::function<void()> Run;
    };

    explicit TCompanyFileWait(QObject* parent);
    ~TCompanyFileWait() override;
    // The worker's wait ended: the commands run, unless another open (the
    // settings named another file meanwhile) is under way by then.
    void Opened();
    void StartWaiting(std::function<void()> wait);

    TBackgroundWork work_;
    std::vector<TWaiting> waiting_;
};

// TCompanyFileWait::Instance().Run: the way every desk command that may reach
// the accounting package starts.
void RunWhenCompanyFileOpen(const std::string& name, QObject* context, std::function<void()> run);
// A shell command's effect that runs so, under the command's name, with the
// main window as its context.
std::function<void(TMainForm&)> WhenCompanyFileOpen(std::string name, std::function<void(TMainForm&)> execute);

} // namespace torvane
