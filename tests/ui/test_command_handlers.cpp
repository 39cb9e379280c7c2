#include "support/window_fixture.h"
#include "ui/menu_tree.h"

#include <QAction>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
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

// The letter after '&' in a caption, lower-cased; none when it has no access key.
QChar accessKey(const QString &caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return caption[i + 1].toLower();
        ++i; // "&&" is a plain ampersand
    }
    return {};
}

// Two items of one menu with the same key would take turns instead of running on the key.
TEST(MenuAccessKeys, NoTwoItemsOfAMenuOrOfTheBarShareOne) {
    QMainWindow bare;
    buildMenus(bare);
    std::vector<QList<QAction *>> levels = {bare.menuBar()->actions()};
    for (const QAction *menu : bare.menuBar()->actions())
        levels.push_back(menu->menu()->actions());
    for (const QList<QAction *> &items : levels) {
        QMap<QChar, QString> taken;
        for (const QAction *item : items) {
            const QChar key = accessKey(item->text());
            if (item->isSeparator() || key.isNull())
                continue;
            EXPECT_FALSE(taken.contains(key))
                << qPrintable(item->text()) << " and " << qPrintable(taken.value(key));
            taken.insert(key, item->text());
        }
    }
}

} // namespace

} // namespace sondrel
