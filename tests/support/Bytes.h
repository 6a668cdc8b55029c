#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstdint>
#include <cstring>

namespace kvo::test {

/// Little-endian bytes built by hand, for files made byte by byte in the
/// tests (binary packets, compound files, zip archives).
struct Bytes
{
    QByteArray b;
    Bytes &u8(int v)
    {
        b.append(char(v));
        return *this;
    }
    Bytes &u16(int v)
    {
        const auto x = qToLittleEndian(std::uint16_t(v));
        b.append(reinterpret_cast<const char *>(&x), 2);
        return *this;
    }
    Bytes &i32(std::int32_t v)
    {
        const auto x = qToLittleEndian(v);
        b.append(reinterpret_cast<const char *>(&x), 4);
        return *this;
    }
    Bytes &u32(std::uint32_t v)
    {
        const auto x = qToLittleEndian(v);
        b.append(reinterpret_cast<const char *>(&x), 4);
        return *this;
    }
    Bytes &f64(double v)
    {
        b.append(reinterpret_cast<const char *>(&v), 8);
        return *this;
    }
    Bytes &raw(const QByteArray &x)
    {
        b.append(x);
        return *this;
    }
    Bytes &raw(const char *s, int n)
    {
        b.append(s, n);
        return *this;
    }
    /// A name as one length byte and its characters.
    Bytes &name(const char *s) { return u8(int(std::strlen(s))).raw(s, int(std::strlen(s))); }
};

} // namespace kvo::test
