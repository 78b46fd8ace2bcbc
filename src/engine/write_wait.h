#pragma once

#include <QString>

#include <functional>

namespace engine {

// A wait for another desktop to finish writing, as the windows show it: Started once the wait has
// lasted a second, Waiting again every few tenths of a second while it lasts, Ended when it ends
// (whether the write could start or not). `place` names the data waited for ("el fichero ...").
// Called on the thread that waits, between two attempts: no statement of the engine is running.
enum class WaitStage { Started, Waiting, Ended };
using WriteWaitListener = std::function<void(WaitStage stage, const QString& place)>;

// The listener of the whole process; an empty one shows nothing.
void setWriteWaitListener(WriteWaitListener listener);

// Tells the listener of a wait while it lives: the start once a second has passed, each further
// attempt while it lasts, and the end when it goes (only when the start was told).
class WriteWait {
public:
    explicit WriteWait(QString place);
    ~WriteWait();
    WriteWait(const WriteWait&) = delete;
    WriteWait& operator=(const WriteWait&) = delete;

    // Another attempt is about to be made; `waitedMs` since the first one failed.
    void stillWaiting(qint64 waitedMs);

private:
    QString m_place;
    bool m_told = false;
};

} // namespace engine
