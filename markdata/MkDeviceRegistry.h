#ifndef MKDEVICEREGISTRY_H
#define MKDEVICEREGISTRY_H

#include "MkIOSource.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QTimer>

#include <functional>

// The sources of one device class by device key, each key's members in
// order of attachment; the reader is the member holding the open device.
// One instance per device class, never destroyed, so it outlives every
// source, also at exit. Used from the GUI thread only.
template <typename Key>
class MkDeviceRegistry
{
public:
    // reattach runs a member's attach step when it inherits the device.
    explicit MkDeviceRegistry(std::function<void(MkIOSource *)> reattach)
        : m_reattach(std::move(reattach))
    {
    }

    bool contains(const MkIOSource *source, Key *key = nullptr) const
    {
        for (auto it = m_sets.cbegin(); it != m_sets.cend(); ++it) {
            if (it.value().contains(const_cast<MkIOSource *>(source))) {
                if (key)
                    *key = it.key();
                return true;
            }
        }
        return false;
    }

    MkIOSource *reader(const Key &key) const
    {
        for (MkIOSource *member : m_sets.value(key)) {
            if (member->m_isReadData)
                return member;
        }
        return nullptr;
    }

    // Every source under the source's key, or the source alone.
    QList<MkIOSource *> group(MkIOSource *source) const
    {
        Key key;
        if (contains(source, &key))
            return m_sets.value(key);
        return {source};
    }

    // The attach step shared by the device classes: join the key's reader,
    // or open the device (open) and become the reader. drop discards the
    // device a source holds without detaching it.
    template <typename Source, typename Drop, typename Open>
    bool attach(Source *source, const Key &key, Drop drop, Open open)
    {
        Key old;
        if (contains(source, &old) && !(old == key)) {
            drop(source);
            detach(source);
        }
        MkIOSource *current = reader(key);
        if (current && current->isOpen()) {
            add(key, source);
            return true;
        }
        if (current) {
            // The reader's device failed: open it anew rather than report a
            // share of a dead device.
            drop(static_cast<Source *>(current));
            current->m_isReadData = false;
        }
        // Only a reader holds a device; this one is the key's member or none.
        drop(source);
        if (!open(source)) {
            drop(source);
            if (current) {
                // The reader keeps the key (and its own way back, if its
                // device has one); this source is told it failed.
                current->m_isReadData = true;
            } else {
                detach(source);
            }
            return false;
        }
        add(key, source);
        source->m_isReadData = true;
        return true;
    }

    // Joins the key while its device is not open, as its reader when it has
    // none; the reader opens the device by itself later (a TCP client
    // connecting again while its server is away). Gives the reader.
    MkIOSource *holdWithoutDevice(MkIOSource *source, const Key &key)
    {
        MkIOSource *current = reader(key);
        add(key, source);
        if (current)
            return current;
        source->m_isReadData = true;
        return source;
    }

    // Leaves the key; a reader's departure hands the device to the first
    // member left, from the event loop.
    void detach(MkIOSource *source)
    {
        const bool wasReader = source->m_isReadData;
        source->m_isReadData = false;
        for (auto it = m_sets.begin(); it != m_sets.end(); ++it) {
            if (!it.value().removeOne(source))
                continue;
            if (wasReader && !it.value().isEmpty())
                handOver(it.key());
            return;
        }
    }

private:
    void add(const Key &key, MkIOSource *source)
    {
        QList<MkIOSource *> &members = m_sets[key];
        if (members.contains(source))
            return;
        members.append(source);
        // Its queue follows the frames the device holds.
        source->joined(members);
    }

    void handOver(const Key &key)
    {
        if (!m_context)
            m_context = new QObject;
        QTimer::singleShot(0, m_context, [this, key] {
            const QList<MkIOSource *> members = m_sets.value(key);
            if (!members.isEmpty() && !reader(key))
                m_reattach(members.first());
        });
    }

    QMap<Key, QList<MkIOSource *>> m_sets;
    std::function<void(MkIOSource *)> m_reattach;
    QObject *m_context = nullptr;
};

#endif // MKDEVICEREGISTRY_H
