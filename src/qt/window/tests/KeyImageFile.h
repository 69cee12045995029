#pragma once

#include "KeyImage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <string_view>

// Bytes of a Qt test table, to put into a key image.
inline std::string_view bytesOf(QByteArrayView bytes)
{
    return {bytes.data(), static_cast<std::size_t>(bytes.size())};
}

// A key image's bytes as Qt holds them.
inline QByteArray qBytesOf(const KeyImage& image)
{
    return QByteArray::fromStdString(image.bytes());
}

// A temporary image file for VirtualKey; removed with the object.
class KeyImageFile
{
public:
    QString path() const { return m_dir.filePath(QStringLiteral("key.bin")); }

    void write(const KeyImage& image) const { write(qBytesOf(image)); }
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
