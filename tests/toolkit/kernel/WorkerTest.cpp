// Results a worker collects wait for their owner to take them, in the order the tasks ended, and
// none of a task called off is handed on; the window's thread is not woken for them.
#include "support/ApplicationMain.h"
#include "toolkit/kernel/Worker.h"

#include <QTest>

#include <vector>

class WorkerTest : public QObject {
    Q_OBJECT

private slots:
    void collectedResultsWaitForTheirOwner()
    {
        QObject owner;
        Worker worker(&owner);
        std::vector<int> handedOn;
        for (int task = 1; task <= 3; ++task)
            worker.runCollected([task](const std::stop_token&) { return task; },
                                [&](int result) { handedOn.push_back(result); });
        QVERIFY(worker.waitUntilIdle(std::chrono::seconds(5)));
        // Nothing is queued for the event loop to hand on.
        QCoreApplication::processEvents();
        QVERIFY(handedOn.empty());
        worker.handOverCollected();
        QCOMPARE(handedOn, (std::vector<int>{1, 2, 3}));
        worker.handOverCollected();
        QCOMPARE(handedOn.size(), std::size_t{3});

        // A result taken may call off those after it, which are then not handed on.
        handedOn.clear();
        worker.runCollected([](const std::stop_token&) { return 4; },
                            [&](int result) {
                                handedOn.push_back(result);
                                worker.callOff();
                            });
        worker.runCollected([](const std::stop_token&) { return 5; }, [&](int result) { handedOn.push_back(result); });
        QVERIFY(worker.waitUntilIdle(std::chrono::seconds(5)));
        worker.handOverCollected();
        QCOMPARE(handedOn, std::vector<int>{4});

        // Results already collected when the tasks are called off are dropped.
        handedOn.clear();
        worker.runCollected([](const std::stop_token&) { return 6; }, [&](int result) { handedOn.push_back(result); });
        QVERIFY(worker.waitUntilIdle(std::chrono::seconds(5)));
        worker.callOff();
        worker.handOverCollected();
        QVERIFY(handedOn.empty());
    }
};

APPLICATION_TEST_MAIN(WorkerTest)
#include "WorkerTest.moc"
