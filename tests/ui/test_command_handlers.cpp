#include "support/window_fixture.h"
#include "ui/menu_tree.h"

#include <QAction>
#include <QMainWindow>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// QObject::receivers is protected; a derived class may name it for any object.
struct ConnectionCount : QObject {
    static int of(const QObject *object) {
        const auto receivers = &ConnectionCount::receivers;
        return (object->*receivers)(SIGNAL(triggered(bool))) +
               (object->*receivers)(SIGNAL(toggled(bool)));
    }
};

class CommandHandlers : public WindowTest {
protected:
    CommandHandlers() {
        // The same menus and toolbar without the window's handlers: what Qt connects by itself.
        const Commands plain = buildMenus(bare);
        buildToolbar(bare, plain);
    }

    // Whether triggering or toggling the action runs something of the window's. A switch that only
    // holds a tick (Auto Play, Random, Cut Off) is read by the commands it affects.
    bool hasHandler(const QAction *action) {
        const auto *plain = bare.findChild<QAction *>(action->objectName());
        return action->isCheckable() ||
               (plain && ConnectionCount::of(action) > ConnectionCount::of(plain));
    }
    void expectEveryEnabledActionHasAHandler(const char *when) {
        for (QAction *action : window().findChildren<QAction *>()) {
            if (action->isSeparator() || !action->isEnabled() ||
                !action->objectName().startsWith(u"mnu"_s))
                continue;
            EXPECT_TRUE(hasHandler(action)) << qPrintable(action->objectName()) << " " << when;
        }
    }

    QMainWindow bare;
};

TEST_F(CommandHandlers, EveryEnabledActionHasAHandler) {
    expectEveryEnabledActionHasAHandler("with no bank");
    for (const char *bank : {"level001.sdt", "ste.sdt", "sfx.sdt"}) {
        open(games.writeBank(QString::fromLatin1(bank), backToBack({10, 20})));
        for (int selected : {1, 2}) {
            list()->clearSelection();
            for (int row = 0; row < selected; ++row)
                clickRow(row, Qt::ControlModifier);
            expectEveryEnabledActionHasAHandler(bank);
        }
    }
}

} // namespace

} // namespace sondrel
