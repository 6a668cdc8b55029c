/*
 * Reads the file version out of a PE image by following offsets in its bytes, and builds a small
 * image that the reader accepts. The path goes from the DOS header to the PE header, the data
 * directories and the section table, then down the three levels of the resource tree (type, name,
 * language) to the version data. Two kinds of address meet here: RVAs, which offsetOf() turns into
 * file offsets through the section table, and tree offsets, which count from the resource root. A
 * step that does not fit ends with nullopt.
 */
#include "core/platform/PeVersion.h"

#include <QFile>
#include <QtEndian>

namespace kvo {

namespace {

constexpr quint32 FixedInfoSignature = 0xFEEF04BD;
constexpr quint32 ResourceTypeVersion = 16;

// Bounds-checked little-endian reads. A read past the end gives 0, which the callers' checks on
// signatures, counts and addresses then reject. It keeps a reference, so the byte array must
// outlive it.
class Image
{
public:
    explicit Image(const QByteArray &b)
        : m_b(b)
    {}

    // The sum is done in 64 bits, so 32-bit offsets taken from the file cannot wrap round and
    // pass.
    bool has(qint64 off, qint64 len) const { return off >= 0 && len >= 0 && off + len <= m_b.size(); }
    quint16 u16(qint64 off) const { return has(off, 2) ? qFromLittleEndian<quint16>(m_b.constData() + off) : 0; }
    quint32 u32(qint64 off) const { return has(off, 4) ? qFromLittleEndian<quint32>(m_b.constData() + off) : 0; }

private:
    const QByteArray &m_b;
};

// Where a section lies in memory (va, vsize) and in the file (rawPtr, rawSize). It is filled by
// position, so the order of the fields matters.
struct Section
{
    quint32 va, vsize, rawSize, rawPtr;
};

} // namespace

std::optional<FileVersion> readFileVersion(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return readFileVersion(f.readAll());
}

std::optional<FileVersion> readFileVersion(const QByteArray &bytes)
{
    const Image img(bytes);
    if (!img.has(0, 64) || bytes[0] != 'M' || bytes[1] != 'Z')
        return std::nullopt;
    const qint64 pe = img.u32(0x3C);
    // 24 bytes are the 4-byte signature and the 20-byte COFF header; the optional header starts
    // right after them.
    if (!img.has(pe, 24) || img.u32(pe) != 0x00004550)
        return std::nullopt;
    const int sectionCount = img.u16(pe + 6);
    const int optionalSize = img.u16(pe + 20);
    const qint64 opt = pe + 24;
    qint64 dirs = 0;
    quint32 dirCount = 0;
    // PE32 and PE32+ differ in the width of some fields, so the directory table starts at 96 in
    // one and at 112 in the other.
    switch (img.u16(opt)) {
    case 0x10B:
        dirCount = img.u32(opt + 92);
        dirs = opt + 96;
        break;
    case 0x20B:
        dirCount = img.u32(opt + 108);
        dirs = opt + 112;
        break;
    default:
        return std::nullopt;
    }
    // Resources are the third directory. At 8 bytes an entry, its RVA is at dirs + 2 * 8.
    if (dirCount < 3)
        return std::nullopt;
    const quint32 rsrcRva = img.u32(dirs + 16);
    if (rsrcRva == 0)
        return std::nullopt;

    std::vector<Section> sections;
    for (int i = 0; i < sectionCount; ++i) {
        // The section table follows the optional header, whose size comes from the file and not
        // from the format.
        const qint64 s = opt + optionalSize + i * 40;
        if (!img.has(s, 40))
            return std::nullopt;
        sections.push_back({img.u32(s + 12), img.u32(s + 8), img.u32(s + 16), img.u32(s + 20)});
    }
    auto offsetOf = [&](quint32 rva) -> qint64 {
        for (const auto &s : sections) {
            // The larger of the two sizes counts. In the image made below, RVA 0x1058 lies in the
            // section at 0x1000 with file offset 0x200, which gives 0x258.
            const quint32 size = std::max(s.vsize, s.rawSize);
            if (rva >= s.va && rva < s.va + size)
                return qint64(s.rawPtr) + (rva - s.va);
        }
        return -1;
    };
    const qint64 root = offsetOf(rsrcRva);
    if (root < 0)
        return std::nullopt;

    // Walks one level of the resource tree: the entry with `id`, or the
    // first entry when id is 0. Returns the entry's target field.
    auto entry = [&](qint64 dir, quint32 id) -> std::optional<quint32> {
        if (!img.has(dir, 16))
            return std::nullopt;
        // Entries with a string name come first, then those with a number; both kinds are 8 bytes
        // long and are walked as one list.
        const int count = img.u16(dir + 12) + img.u16(dir + 14);
        for (int i = 0; i < count; ++i) {
            const qint64 e = dir + 16 + i * 8;
            if (!img.has(e, 8))
                return std::nullopt;
            const quint32 name = img.u32(e);
            // The high bit marks an entry named by a string, which must not be compared with a
            // number.
            if (id == 0 || (!(name & 0x80000000u) && name == id))
                return img.u32(e + 4);
        }
        return std::nullopt;
    };
    auto type = entry(root, ResourceTypeVersion);
    // In a target the high bit means a further directory. It must be set for type and name, and
    // clear for the language, which leads to the data entry.
    if (!type || !(*type & 0x80000000u))
        return std::nullopt;
    auto name = entry(root + (*type & 0x7FFFFFFF), 0);
    if (!name || !(*name & 0x80000000u))
        return std::nullopt;
    auto lang = entry(root + (*name & 0x7FFFFFFF), 0);
    if (!lang || (*lang & 0x80000000u))
        return std::nullopt;
    const qint64 dataEntry = root + *lang;
    if (!img.has(dataEntry, 16))
        return std::nullopt;
    // Unlike the tree offsets, the data entry holds an RVA, so it goes through offsetOf() and not
    // from root.
    const qint64 data = offsetOf(img.u32(dataEntry));
    const quint32 size = img.u32(dataEntry + 4);
    // A size that runs past the end of the file is accepted; the loop below stops at the last
    // whole 16 bytes.
    if (data < 0 || !img.has(data, std::min<qint64>(size, bytes.size() - data)))
        return std::nullopt;
    // The fixed part follows the "VS_VERSION_INFO" key on a 32-bit boundary.
    for (qint64 off = data; off + 16 <= data + size && img.has(off, 16); off += 4) {
        if (img.u32(off) == FixedInfoSignature) {
            // Each half packs two numbers: 0x00080002 gives 8 and 2.
            const quint32 ms = img.u32(off + 8);
            const quint32 ls = img.u32(off + 12);
            FileVersion v;
            v.parts = {quint16(ms >> 16), quint16(ms & 0xFFFF), quint16(ls >> 16), quint16(ls & 0xFFFF)};
            return v;
        }
    }
    return std::nullopt;
}

QByteArray makeVersionedPeImage(const FileVersion &version)
{
    // Headers fill the first 0x200 bytes and .rsrc the rest. Fields not written below stay zero,
    // such as the key's terminator and the counts of string-named entries.
    QByteArray b(0x400, '\0');
    auto put16 = [&](int off, quint16 v) { qToLittleEndian<quint16>(v, b.data() + off); };
    auto put32 = [&](int off, quint32 v) { qToLittleEndian<quint32>(v, b.data() + off); };
    // DOS header and PE signature.
    b[0] = 'M';
    b[1] = 'Z';
    put32(0x3C, 0x40);
    put32(0x40, 0x00004550);
    // COFF header: i386, one section, PE32 optional header.
    put16(0x44, 0x014C);
    put16(0x46, 1);
    put16(0x54, 0xE0);
    put16(0x56, 0x0102);
    // Optional header.
    const int opt = 0x58;
    put16(opt, 0x10B);
    put32(opt + 28, 0x00400000); // image base
    put32(opt + 32, 0x1000);     // section alignment
    put32(opt + 36, 0x200);      // file alignment
    put16(opt + 40, 4);          // OS version
    put16(opt + 48, 4);          // subsystem version
    put32(opt + 56, 0x2000);     // size of image
    put32(opt + 60, 0x200);      // size of headers
    put16(opt + 68, 2);          // GUI subsystem
    put32(opt + 92, 16);         // data directories
    const int rsrcStart = 0x200;
    // The key starts at 6 and takes 32 bytes with its terminator; 38 rounded up to a 32-bit
    // boundary is 40.
    const int fixedInfo = 0x58 + 40;
    const quint32 vsLength = 40 + 52;
    put32(opt + 96 + 16, 0x1000);
    put32(opt + 96 + 20, 0x58 + vsLength);
    // Section table: .rsrc at RVA 0x1000, file offset 0x200.
    const int sec = opt + 0xE0;
    memcpy(b.data() + sec, ".rsrc", 5);
    put32(sec + 8, 0x58 + vsLength);
    put32(sec + 12, 0x1000);
    put32(sec + 16, 0x200);
    put32(sec + 20, rsrcStart);
    put32(sec + 36, 0x40000040);
    // Resource tree: type 16 -> name 1 -> language 0x0416 -> data entry.
    const int r = rsrcStart;
    put16(r + 14, 1);
    put32(r + 16, ResourceTypeVersion);
    // Each directory is a 16-byte header and one 8-byte entry, 0x18 in all, so the levels lie at
    // 0, 0x18 and 0x30 and the data entry at 0x48.
    put32(r + 20, 0x80000000u | 0x18);
    put16(r + 0x18 + 14, 1);
    put32(r + 0x18 + 16, 1);
    put32(r + 0x18 + 20, 0x80000000u | 0x30);
    put16(r + 0x30 + 14, 1);
    put32(r + 0x30 + 16, 0x0416);
    put32(r + 0x30 + 20, 0x48);
    put32(r + 0x48, 0x1000 + 0x58);
    put32(r + 0x48 + 4, vsLength);
    // VS_VERSIONINFO with its fixed part and no children.
    const int vs = r + 0x58;
    put16(vs, quint16(vsLength));
    put16(vs + 2, 52);
    const char16_t key[] = u"VS_VERSION_INFO";
    for (int i = 0; i < 15; ++i)
        put16(vs + 6 + i * 2, key[i]);
    const int fi = r + fixedInfo;
    put32(fi, FixedInfoSignature);
    put32(fi + 4, 0x00010000);
    // The cast comes before the shift so that a part of 0x8000 or more does not overflow a signed
    // int.
    put32(fi + 8, (quint32(version.parts[0]) << 16) | version.parts[1]);
    put32(fi + 12, (quint32(version.parts[2]) << 16) | version.parts[3]);
    put32(fi + 16, (quint32(version.parts[0]) << 16) | version.parts[1]);
    put32(fi + 20, (quint32(version.parts[2]) << 16) | version.parts[3]);
    put32(fi + 24, 0x3F);
    put32(fi + 32, 0x00040004); // VOS_NT_WINDOWS32
    put32(fi + 36, 1);          // VFT_APP
    return b;
}

} // namespace kvo
