#include "StartupTask.h"

#include <juce_events/juce_events.h>

namespace
{
namespace FILE_LOCAL
{
    class PendingTasks : public juce::DeletedAtShutdown
    {
    public:
        ~PendingTasks() override { clearSingletonInstance(); }

        JUCE_DECLARE_SINGLETON (PendingTasks, false)

        struct Task : public juce::Timer
        {
            Task (PendingTasks& o, std::function<void()> fn) : owner (o), function (std::move (fn)) {}

            // A task still waiting when the framework shuts down goes with it, on whichever
            // thread that is: stopped first, as a timer must be off the message thread.
            ~Task() override { stopTimer(); }

            void timerCallback() override
            {
                stopTimer();
                auto toRun = std::move (function);
                owner.remove (this);   // deletes this timer; nothing of it is used below

                if (toRun)
                    toRun();
            }

            PendingTasks& owner;
            std::function<void()> function;
        };

        void add (int delayMs, std::function<void()> fn)
        {
            const juce::ScopedLock sl (lock);
            auto* task = tasks.add (new Task (*this, std::move (fn)));
            task->startTimer (juce::jmax (1, delayMs));
        }

        void remove (Task* task)
        {
            const juce::ScopedLock sl (lock);
            tasks.removeObject (task);
        }

        int size() const
        {
            const juce::ScopedLock sl (lock);
            return tasks.size();
        }

    private:
        juce::CriticalSection lock;
        juce::OwnedArray<Task> tasks;
    };

    JUCE_IMPLEMENT_SINGLETON (PendingTasks)
}
}

namespace StartupTask
{
    void schedule (int delayMs, std::function<void()> task)
    {
        FILE_LOCAL::PendingTasks::getInstance()->add (delayMs, std::move (task));
    }

    int getNumPending()
    {
        if (auto* pending = FILE_LOCAL::PendingTasks::getInstanceWithoutCreating())
            return pending->size();

        return 0;
    }
}
