#pragma once

// The list the undo tests work on, and what they compare after every undo and redo.

#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "channels/UChannels.h"
#include "common/ChannelFixture.h"
#include "common/GuiTest.h"
#include "common/MainWindowFixture.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "main/UMain.h"
#include "main/UUndoHistory.h"
#include "structure/UStructure.h"

#include <QAction>
#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <functional>

namespace UndoTest {

using namespace Qt::StringLiterals;

inline TChannelRecBuilder Sat(const QString& name, const QString& root, const QString& category,
                              quint16 sid) {
    return TChannelRecBuilder()
        .Name(name)
        .Root(root)
        .Category(category)
        .TunerType(ttSatellite)
        .Ids(sid, 1, 1)
        .Video();
}

inline TChannelRecBuilder Track(const QString& name, quint16 sid, quint16 pid) {
    return Sat(name, u"Astra"_s, u"ARD"_s, sid).SubChannel().AudioPID(pid);
}

inline TChannelRecBuilder Ip(const QString& name, quint8 last) {
    return TChannelRecBuilder().Name(name).Root(u"IP"_s).Category(u"Web"_s).IPTV(239, 1, 1, last,
                                                                                 1234);
}

// Two roots, several categories out of group order, audio tracks and IPTV channels: every
// command has something to work on.
inline QList<TChannelRec> List() {
    return {Sat(u"Das Erste"_s, u"Astra"_s, u"ARD"_s, 1),
            Track(u"Das Erste en"_s, 1, 11),
            Track(u"Das Erste fr"_s, 1, 12),
            Sat(u"ZDF"_s, u"Astra"_s, u"ZDF"_s, 2),
            Sat(u"arte"_s, u"Astra"_s, u"ARD"_s, 3),
            Track(u"arte fr"_s, 3, 31),
            Sat(u"RTL"_s, u"Hotbird"_s, u"RTL"_s, 4),
            Ip(u"Stream 1"_s, 1),
            Sat(u"3sat"_s, u"Astra"_s, u"ZDF"_s, 5),
            Ip(u"Stream 2"_s, 2),
            Sat(u"Vox"_s, u"Hotbird"_s, u"RTL"_s, 6),
            Sat(u"Phoenix"_s, u"Astra"_s, u"ARD"_s, 7),
            Ip(u"Stream 1 copy"_s, 1)};
}

inline QList<TChannelRec> Deleted() {
    return {Sat(u"Old One"_s, u"Astra"_s, u"Gone"_s, 90), Track(u"Old One en"_s, 90, 91),
            Sat(u"Old Two"_s, u"Hotbird"_s, u"Gone"_s, 92)};
}

inline QList<TChannelRec> Extra() {
    return {Sat(u"Extra A"_s, u"Astra"_s, u"New"_s, 40), Track(u"Extra A en"_s, 40, 41),
            Sat(u"Extra B"_s, u"Astra"_s, u"New"_s, 42)};
}

// A reference order: the list reversed, one name changed.
inline QList<TChannelRec> Reference() {
    return {Sat(u"Phoenix"_s, u"Astra"_s, u"ARD"_s, 7), Sat(u"Vox"_s, u"Hotbird"_s, u"RTL"_s, 6),
            Sat(u"Drei Sat"_s, u"Astra"_s, u"ZDF"_s, 5), Sat(u"ZDF"_s, u"Astra"_s, u"ZDF"_s, 2),
            Sat(u"Das Erste"_s, u"Astra"_s, u"ARD"_s, 1)};
}

inline QString Hex(const TChannel& c) {
    return QString::fromLatin1(c.ToBytes().toHex());
}

class TUndoFixture {
protected:
    TMainWindowFixture F;

    TChannelTreeModel& Tree() const { return F.Tree(); }
    TChannelDocument& Doc() const { return F->Document(); }
    TUndoHistory& History() const { return F->UndoHistory(); }
    QAction* Action(const char* name) const { return F.Action(QLatin1String(name)); }
    bool IsOn(const char* name) const {
        F->UpdateActions();
        return Action(name)->isEnabled();
    }

    // Everything a step may touch, and what shows it: the list's channels in list order with
    // their bytes, state, tick and bookmark; the tree's nodes with their ticks; the structure
    // pane's texts. Channels are compared by identity too: undo hands back the same ones.
    QString State() const {
        QStringList lines;
        const TChannels& list = Doc().Channels();
        for (int i = 0; i < list.Count(); ++i) {
            const TChannel& c = *list.Channel(i);
            // A deleted channel's tick is the restore window's: it ticks the latest batch
            // afresh each time it opens.
            const bool deleted = c.State != csNormal;
            lines << u"list %1 %2 s%3 t%4 b%5"_s.arg(quintptr(&c), 0, 16)
                         .arg(Hex(c))
                         .arg(int(c.State))
                         .arg(deleted ? u"?"_s : QString::number(int(c.IsChecked)))
                         .arg(int(c.IsBookMarked));
        }
        int ticked = 0;
        for (int row = 0; row < Tree().TopCount(); ++row) {
            QString node = u"node %1 %2"_s.arg(quintptr(Tree().ChannelAt(row)), 0, 16)
                               .arg(Tree().IsNodeChecked(row) ? u"ticked"_s : u"-"_s);
            for (const TChannel* sub : Tree().SubChannelsAt(row))
                node += u" +%1"_s.arg(quintptr(sub), 0, 16);
            lines << node << Tree().data(Tree().NodeIndex(row)).toString();
            ticked += Tree().IsNodeChecked(row) ? 1 : 0;
        }
        lines << u"ticked %1 counted %2"_s.arg(ticked).arg(Tree().CheckedCount());
        const QAbstractItemModel& structure = F->StructureModel();
        std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent,
                                                                int depth) {
            for (int r = 0; r < structure.rowCount(parent); ++r) {
                const QModelIndex index = structure.index(r, 0, parent);
                lines << QString(depth, u' ') + index.data().toString();
                walk(index, depth + 1);
            }
        };
        walk({}, 0);
        return lines.join(u'\n');
    }

    // The first lines in which two states differ, or nothing when they are the same.
    static QString Difference(const QString& actual, const QString& expected) {
        const QStringList a = actual.split(u'\n');
        const QStringList e = expected.split(u'\n');
        for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i)
            if (a.value(i) != e.value(i))
                return u"line %1:\n  is        %2\n  should be %3"_s.arg(i).arg(a.value(i),
                                                                                e.value(i));
        return {};
    }

    // What a save writes from the state: the channels, their states and the tree's order,
    // without ticks and bookmarks.
    QString Content(QString state = {}) const {
        if (state.isEmpty())
            state = State();
        QStringList lines;
        for (QString line : state.split(u'\n')) {
            if (line.startsWith(u"list "_s))
                lines << line.left(line.indexOf(u" t"_s));
            else if (line.startsWith(u"node "_s))
                lines << line.remove(u" ticked"_s).remove(u" -"_s);
        }
        return lines.join(u'\n');
    }

    void Load() {
        QVERIFY(WriteChannelFile(TChannelDocument::DeletedFileName(F.Path()), Deleted()));
        QVERIFY(WriteChannelFile(F.Path(u"extra.dat"_s), Extra()));
        QVERIFY(WriteChannelFile(F.Path(u"reference.dat"_s), Reference()));
        QVERIFY(F.Load(F.Path(), List()));
        QVERIFY(!History().CanUndo());
    }

    void Select(const QModelIndex& node) { F.MainTree().Select(node); }

    // Triggers a command that needs a modal window answered; false when it is off now.
    bool WithWindow(const char* name, std::function<void(QWidget*)> body) {
        if (!IsOn(name))
            return false;
        const auto modal = WhenModal(std::move(body), {.Poll = true});
        Action(name)->trigger();
        QCoreApplication::processEvents();
        return modal->Ran();
    }
    bool Plain(const char* name) {
        if (!IsOn(name))
            return false;
        Action(name)->trigger();
        QCoreApplication::processEvents();
        return true;
    }
};

} // namespace UndoTest
