/*
 * Passes each wait to one process-wide listener, from the first attempt past kSilentMs until the
 * WriteWait is destroyed.
 */
#include "engine/write_wait.h"

namespace engine {

namespace {

WriteWaitListener& listener()
{
    // Built on first use, so a call made during static initialisation elsewhere still finds it.
    static WriteWaitListener current;
    return current;
}

constexpr qint64 kSilentMs = 1000;

} // namespace

void setWriteWaitListener(WriteWaitListener newListener) { listener() = std::move(newListener); }

WriteWait::WriteWait(QString place) : m_place(std::move(place)) {}

WriteWait::~WriteWait()
{
    if (m_told && listener())
        listener()(WaitStage::Ended, m_place);
}

void WriteWait::stillWaiting(qint64 waitedMs)
{
    if (!listener() || waitedMs < kSilentMs)
        return;
    listener()(m_told ? WaitStage::Waiting : WaitStage::Started, m_place);
    m_told = true;
}

} // namespace engine
