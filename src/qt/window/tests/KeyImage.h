#pragma once

#include "RecordLayout.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A virtual key's memory, built up field by field and written to a temporary image file.
// Addresses below the highest one written hold blanks unless set; the image ends after the
// last byte set, so a key that "delivers nothing" past that point is easy to make.
class KeyImage
{
public:
    KeyImage& put(int address, QByteArrayView bytes)
    {
        if (m_bytes.size() < address + bytes.size())
            m_bytes.resize(address + bytes.size(), ' ');
        m_bytes.replace(address, bytes.size(), bytes.toByteArray());
        return *this;
    }

    KeyImage& put(FieldGroup group, QByteArrayView bytes)
    {
        return put(readOf(group).address, bytes);
    }

    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// A temporary image file for VirtualKey; removed with the object.
class KeyImageFile
{
public:
    QString path() const { return m_dir.filePath(QStringLiteral("key.bin")); }

    void write(const KeyImage& image) const { write(image.bytes()); }
    void write(const QByteArray& bytes) const
    {
        QFile file(path());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size())
            qFatal("cannot write the key image %s", qPrintable(path()));
    }
    void remove() const { QFile::remove(path()); }

private:
    QTemporaryDir m_dir;
};
