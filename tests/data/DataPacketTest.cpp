/*
 * Checks the reading and writing of data packets, the table format that datasets load and save, in
 * its binary and its XML form. One group of tests writes a packet and reads it back, in both forms
 * through the parameterised suite; another builds packets byte by byte or as literal XML, so that
 * a mistake shared by reader and writer cannot hide. The rest feeds in change logs, cut or damaged
 * packets and awkward texts, and expects either the merged rows or a PacketError naming the file.
 * Hand-made binary packets have their header size filled in before the first record is added.
 */
#include "core/data/DataPacket.h"
#include "core/data/ClientDataSet.h"
#include "core/data/DataErrors.h"
#include "tests/support/Bytes.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>

using namespace kvo::data;
using kvo::Decimal;

namespace {

// Dereferences the parse result unchecked, so it is meant for valid literals only.
Decimal dec(const char *t)
{
    return *Decimal::parse(QString::fromLatin1(t));
}

// A court code table as the registers keep them, with a field of each kind.
DataPacket sample()
{
    // Rows are matched to fields by position, so each one below lists 14 values in exactly this
    // order. ANO is the one required field, which lets the tests see that the flag survives.
    DataPacket p;
    p.fields = {FieldDef(QStringLiteral("ANO"), FieldType::String, 4, true),
                FieldDef(QStringLiteral("DESCRICAO"), FieldType::String, 255),
                FieldDef(QStringLiteral("TIPO"), FieldType::FixedChar, 3),
                FieldDef(QStringLiteral("SEQ"), FieldType::Integer),
                FieldDef(QStringLiteral("PEQ"), FieldType::SmallInt),
                FieldDef(QStringLiteral("BIG"), FieldType::LargeInt),
                FieldDef(QStringLiteral("IMPOSTOS"), FieldType::Boolean),
                FieldDef(QStringLiteral("TAXA"), FieldType::Float),
                FieldDef::decimal(QStringLiteral("VALOR"), 15, 2),
                FieldDef(QStringLiteral("DATA"), FieldType::Date),
                FieldDef(QStringLiteral("HORA"), FieldType::Time),
                FieldDef(QStringLiteral("QUANDO"), FieldType::DateTime),
                FieldDef(QStringLiteral("OBS"), FieldType::Memo),
                FieldDef(QStringLiteral("FOTO"), FieldType::Blob)};
    // Values near their limits: -32768 is the lowest 16-bit integer, 9007199254740993 is 2^53 + 1
    // and would be rounded by a double, and 0.1 has no exact double. The dash, the curly quotes
    // and the euro sign exist in Windows-1252 but not in ISO-8859-1, so mixing up the two shows.
    // The memo adds the characters XML has to escape.
    p.rows.push_back({QStringLiteral("2013"), QStringLiteral("Especificação da receita – “tributária” €"),
                      QStringLiteral("1  "), qint64(1), qint64(-32768), qint64(9007199254740993LL), true, 0.1,
                      QVariant::fromValue(dec("9999999999999.99")), QDate(2013, 12, 31), QTime(23, 59, 59, 999),
                      QDateTime(QDate(1999, 1, 2), QTime(3, 4, 5, 6)), QStringLiteral("linha 1\r\nlinha 2 <&> \"ç\""),
                      QByteArray("\x00\x01\xFE\xFF", 4)});
    // Low ends and gaps: 1 January of year 1 is day 1, the first day the binary form can hold,
    // -0.01 has no whole part to carry its sign, and the times are midnight, which must not be
    // taken for a missing time. Invalid variants stand beside an empty text and an empty blob.
    p.rows.push_back({QStringLiteral("2014"), QStringLiteral("D'Ávila"), QVariant(), qint64(-2), QVariant(), QVariant(),
                      false, -1.5e10, QVariant::fromValue(dec("-0.01")), QDate(1, 1, 1), QTime(0, 0),
                      QDateTime(QDate(2024, 2, 29), QTime(0, 0)), QString(), QByteArray()});
    // Everything but the required field is null, so each type's null handling is used at least
    // once.
    p.rows.push_back({QStringLiteral("2015"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                      QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    return p;
}

// `a` is the expected side and `b` what was read back; the two are not interchangeable, since an
// empty value in `a` also accepts a null in `b`.
void expectSame(const DataPacket &a, const DataPacket &b)
{
    // ASSERT, because the loop indexes both lists. It leaves this function only; the calling test
    // carries on, marked as failed.
    ASSERT_EQ(a.fields.size(), b.fields.size());
    for (qsizetype i = 0; i < a.fields.size(); ++i) {
        SCOPED_TRACE(a.fields[i].name.toStdString());
        EXPECT_EQ(a.fields[i].name, b.fields[i].name);
        EXPECT_EQ(a.fields[i].type, b.fields[i].type);
        EXPECT_EQ(a.fields[i].size, b.fields[i].size);
        EXPECT_EQ(a.fields[i].scale, b.fields[i].scale);
        EXPECT_EQ(a.fields[i].required, b.fields[i].required);
    }
    ASSERT_EQ(a.rows.size(), b.rows.size());
    for (size_t r = 0; r < a.rows.size(); ++r) {
        for (qsizetype i = 0; i < a.fields.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("row %1 field %2").arg(r).arg(a.fields[i].name).toStdString());
            // value() gives an invalid variant past the end of a row, so a row that is too short
            // counts as nulls there and is not read out of range.
            const QVariant x = a.rows[r].value(i);
            const QVariant y = b.rows[r].value(i);
            const bool nx = !x.isValid() || x.isNull();
            const bool ny = !y.isValid() || y.isNull();
            // Empty texts and blobs read back as null in both forms.
            const bool emptyX = nx || (x.metaType().id() == QMetaType::QString && x.toString().isEmpty()) ||
                                (x.metaType().id() == QMetaType::QByteArray && x.toByteArray().isEmpty());
            if (emptyX) {
                EXPECT_TRUE(ny || y.toString().isEmpty()) << y.toString().toStdString();
                continue;
            }
            // From here on `a` has a real value, so a null on the other side means lost data.
            ASSERT_FALSE(ny);
            // Each type is compared in the way that suits it: decimals exactly, blobs as hex so
            // that a failure can be read, doubles within rounding. Integers and booleans go
            // through toLongLong, because the reader may use another integer type than the sample.
            // The rest, dates and times included, is compared as text.
            if (x.metaType() == QMetaType::fromType<Decimal>())
                EXPECT_EQ(x.value<Decimal>(), y.value<Decimal>());
            else if (x.metaType().id() == QMetaType::QByteArray)
                EXPECT_EQ(x.toByteArray().toHex(), y.toByteArray().toHex());
            else if (x.metaType().id() == QMetaType::Double)
                EXPECT_DOUBLE_EQ(x.toDouble(), y.toDouble());
            else if (x.metaType().id() == QMetaType::LongLong || x.metaType().id() == QMetaType::Bool)
                EXPECT_EQ(x.toLongLong(), y.toLongLong());
            else
                EXPECT_EQ(x.toString().toStdString(), y.toString().toStdString());
        }
    }
}

} // namespace

class PacketFormats : public ::testing::TestWithParam<PacketFormat>
{
protected:
    // The X's are replaced to make a unique name, and the directory is removed with the test
    // object, so the two forms never meet each other's files.
    QTemporaryDir dir{kvo::test::testTempRoot() + QStringLiteral("/packets-XXXXXX")};
};

// The generator gives readable test names; without it the two forms would appear as 0 and 1.
INSTANTIATE_TEST_SUITE_P(BothForms, PacketFormats, ::testing::Values(PacketFormat::Binary, PacketFormat::Xml),
                         [](const auto &info) { return info.param == PacketFormat::Binary ? "Binary" : "Xml"; });

TEST_P(PacketFormats, TypesSizesNullsAndAccentsRoundTrip)
{
    const DataPacket p = sample();
    const QByteArray bytes = writeDataPacket(p, GetParam());
    // The form is recognised from the content. The name passed below ends in .XML for binary bytes
    // too, and must not mislead the reader.
    EXPECT_EQ(isBinaryPacket(bytes), GetParam() == PacketFormat::Binary);
    expectSame(p, readDataPacket(bytes, QStringLiteral("x.XML")));
}

TEST_P(PacketFormats, TextsAreCutToTheirSizeWhenStored)
{
    DataPacket p;
    p.fields = {FieldDef(QStringLiteral("TITCO"), FieldType::String, 5)};
    // The size of 5 counts letters: all five accented capitals stay, though in UTF-8 they would
    // take ten bytes and a cut by those bytes would leave two and a half.
    p.rows.push_back({QStringLiteral("ÁÉÍÓÚ longo demais")});
    const DataPacket back = readDataPacket(writeDataPacket(p, GetParam()), QString());
    EXPECT_EQ(back.rows.at(0).value(0).toString(), QStringLiteral("ÁÉÍÓÚ"));
}

TEST_P(PacketFormats, DataSetSavesAndLoadsFilesWhateverTheirName)
{
    ClientDataSet cds;
    cds.loadPacket(sample());
    cds.first();
    cds.edit();
    cds.fieldByName(QStringLiteral("SEQ")).setAsInteger(77); // a pending change is saved merged
    cds.post();
    // The extension stays .XML in the binary run as well, so loading has to look at the bytes.
    const QString path = dir.path() + QStringLiteral("/PLANO_CONTAS_QZ.XML");
    cds.saveToFile(path, GetParam());
    ClientDataSet back;
    back.loadFromFile(path);
    EXPECT_EQ(back.recordCount(), 3);
    // The edit of SEQ was merged into the saved rows, so the loaded copy holds 77 as its plain
    // value and has nothing pending.
    EXPECT_EQ(back.changeCount(), 0);
    back.first();
    EXPECT_EQ(back.fieldByName(QStringLiteral("SEQ")).asInteger(), 77);
    EXPECT_EQ(back.fieldByName(QStringLiteral("VALOR")).asDecimal(), dec("9999999999999.99"));
    EXPECT_TRUE(back.fieldByName(QStringLiteral("ANO")).required());
    back.next();
    EXPECT_EQ(back.fieldByName(QStringLiteral("VALOR")).asDecimal(), dec("-0.01"));
    EXPECT_EQ(back.fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("D'Ávila"));

    // An empty table keeps its fields.
    back.emptyDataSet();
    // No rows are left, so the field list alone has to be enough for a packet that can be loaded.
    const QByteArray empty = back.saveToBytes(GetParam());
    ClientDataSet again;
    again.loadFromBytes(empty, QStringLiteral("vazio"));
    EXPECT_EQ(again.recordCount(), 0);
    EXPECT_EQ(again.fieldCount(), 14);
}

// A packet cut short anywhere is refused with the file's name, and the
// dataset keeps what it had.
TEST_P(PacketFormats, TruncatedPacketChangesNothing)
{
    const QByteArray bytes = writeDataPacket(sample(), GetParam());
    ClientDataSet cds;
    cds.fieldDefs() = {FieldDef(QStringLiteral("KEEP"), FieldType::Integer)};
    cds.createDataSet();
    cds.appendRecord({42});
    const QString path = dir.path() + QStringLiteral("/CORTADO.XML");
    // In the binary form 1 falls inside the 4-byte signature, 10 inside the fixed 24-byte start
    // and 30 in the field list. Losing just the last byte is the hardest cut to notice, as
    // everything before it is well formed.
    for (qsizetype cut : {qsizetype(1), qsizetype(10), qsizetype(30), bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        QFile f(path);
        // Opening for writing empties the file, so each pass leaves exactly `cut` bytes in it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.left(cut));
        f.close();
        try {
            cds.loadFromFile(path);
            FAIL() << "a truncated packet was accepted";
        } catch (const PacketError &e) {
            EXPECT_TRUE(e.message().contains(path)) << e.what();
        }
        // The same dataset goes through every pass. It can keep its 42 only if a packet is read
        // completely before any of it replaces the old fields and rows.
        ASSERT_TRUE(cds.isActive());
        EXPECT_EQ(cds.fieldByName(QStringLiteral("KEEP")).asInteger(), 42);
    }
}

TEST(DataPacket, ForeignContentAndMissingFile)
{
    // From plainly foreign to nearly right: an image signature, plain text, XML with another root,
    // a proper packet with an unknown field type, and no bytes at all.
    for (const QByteArray &bytes :
         {QByteArray("\x89PNG\r\n\x1a\n", 8), QByteArray("hello"), QByteArray("<?xml version=\"1.0\"?><html/>"),
          QByteArray("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"weird\"/>"
                     "</FIELDS></METADATA><ROWDATA/></DATAPACKET>"),
          QByteArray()}) {
        SCOPED_TRACE(bytes.toStdString());
        EXPECT_THROW(readDataPacket(bytes, QStringLiteral("F.XML")), PacketError);
    }
    ClientDataSet cds;
    try {
        cds.loadFromFile(QStringLiteral("/no/such/ARQUIVO.XML"));
        FAIL();
    } catch (const PacketError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("/no/such/ARQUIVO.XML")));
    }
    // A failed load may not leave a dataset active that was not active before.
    EXPECT_FALSE(cds.isActive());
}

namespace {

using kvo::test::Bytes;

// A packet of two fields and two records, written byte by byte the way the
// accounting product writes them: ANO a varying string of width 4, SEQ an
// integer; the second record has SEQ null. "Ç" is byte C7 (Windows-1252).
QByteArray handMadeBinary()
{
    Bytes h;
    h.raw("\x96\x19\xE0\xBD", 4).i32(1).i32(18).u16(2).i32(2).i32(3);
    // The header size is known only once the fields are written, so a zero holds its place here
    // and is overwritten below.
    const qsizetype sizeAt = h.b.size();
    h.u16(0);
    // ANO is followed by one property, WIDTH, with the value 4; SEQ has none.
    h.name("ANO").u16(1).u16(0x49).u16(0x04).u16(1).name("WIDTH").u16(2).u16(2).u16(4);
    h.name("SEQ").u16(4).u16(0x01).u16(0).u16(0);
    // This count closes the header: no properties of the whole dataset follow.
    h.u16(0);
    const auto headerSize = std::uint16_t(h.b.size());
    std::memcpy(h.b.data() + sizeAt, &headerSize, 2);
    // A record is a status byte, the null bits, then the values in field order, a text with its
    // length in front. The literal is split after C7 because the digits that follow would
    // otherwise be read as part of the hex escape.
    h.u8(0)
        .u8(0x00)
        .u8(4)
        .raw("2\xC7"
             "13",
             4)
        .i32(7);
    // Each field has two bits, the first field the lowest two, so 0x04 = 0100 marks the second
    // field. A null takes no bytes, and the record ends right after "14".
    h.u8(0).u8(0x04).u8(2).raw("14", 2); // bits of field 1 = 01: null
    return h.b;
}

} // namespace

TEST(DataPacket, BinaryPacketMadeByHand)
{
    const QByteArray bytes = handMadeBinary();
    const DataPacket p = readDataPacket(bytes, QStringLiteral("MAO.XML"));
    ASSERT_EQ(p.fields.size(), 2);
    EXPECT_EQ(p.fields[0].type, FieldType::String);
    EXPECT_EQ(p.fields[0].size, 4);
    EXPECT_TRUE(p.fields[0].required);
    EXPECT_EQ(p.fields[1].type, FieldType::Integer);
    ASSERT_EQ(p.rows.size(), 2u);
    EXPECT_EQ(p.rows[0].value(0).toString(), QStringLiteral("2Ç13"));
    EXPECT_EQ(p.rows[0].value(1).toInt(), 7);
    EXPECT_EQ(p.rows[1].value(0).toString(), QStringLiteral("14"));
    // A null is read as an invalid variant, not as 0.
    EXPECT_FALSE(p.rows[1].value(1).isValid());
    // Our writer gives the same bytes for the same table.
    EXPECT_EQ(writeDataPacket(p, PacketFormat::Binary).toHex().toStdString(), bytes.toHex().toStdString());
}

// Binary values as the format counts them: a date is the day number from
// 1 January of year 1 (day 1), a timestamp milliseconds since that start,
// a boolean two bytes, a decimal the 34-byte BCD record.
TEST(DataPacket, BinaryValueEncodings)
{
    DataPacket p;
    p.fields = {FieldDef(QStringLiteral("D"), FieldType::Date), FieldDef(QStringLiteral("T"), FieldType::DateTime),
                FieldDef(QStringLiteral("B"), FieldType::Boolean), FieldDef::decimal(QStringLiteral("V"), 15, 2)};
    p.rows.push_back(
        {QDate(1, 1, 2), QDateTime(QDate(1, 1, 1), QTime(0, 0, 1)), true, QVariant::fromValue(dec("-123.45"))});
    const QByteArray b = writeDataPacket(p, PacketFormat::Binary);
    // The size stands at offset 22, after 4 + 4 + 4 + 2 + 4 + 4 bytes. It counts the whole header,
    // so it is also the offset of the first record.
    const auto headerSize = qFromUnaligned<std::uint16_t>(b.constData() + 22);
    const QByteArray rec = b.mid(headerSize);
    // Status byte, null bits, date, timestamp, boolean and decimal: 50 bytes. Four fields of two
    // bits fill exactly one byte of null bits. The offsets 2, 6, 14 and 16 used below follow from
    // these widths.
    ASSERT_EQ(rec.size(), 1 + 1 + 4 + 8 + 2 + 34);
    EXPECT_EQ(qFromUnaligned<std::int32_t>(rec.constData() + 2), 2);
    // Day 1 counts as one full day, so one second after midnight on 1 January of year 1 is
    // 86400000 + 1000 and not 1000.
    EXPECT_DOUBLE_EQ(qFromUnaligned<double>(rec.constData() + 6), 86400000.0 + 1000.0);
    EXPECT_EQ(qFromUnaligned<std::uint16_t>(rec.constData() + 14), 1);
    const char *bcd = rec.constData() + 16;
    EXPECT_EQ(int(static_cast<unsigned char>(bcd[0])), 5);    // digits
    // 0x82 is the sign bit 0x80 plus the 2 decimal places.
    EXPECT_EQ(int(static_cast<unsigned char>(bcd[1])), 0x82); // negative, two places
    // Two digits share a byte, the first in the high half: 12345 is stored as 12 34 50, the last
    // half byte being filler.
    EXPECT_EQ(QByteArray(bcd + 2, 3).toHex(), QByteArray("123450"));
    expectSame(p, readDataPacket(b, QString()));
}

TEST(DataPacket, XmlPacketsMadeByHandInTheirEncodings)
{
    const QByteArray body = "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                            "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"30\"/>"
                            "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"255\"/>"
                            "<FIELD attrname=\"SEQ\" fieldtype=\"i4\"/>"
                            "<FIELD attrname=\"IMPOSTOS\" fieldtype=\"boolean\"/>"
                            "<FIELD attrname=\"VALOR\" fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"15\"/>"
                            "<FIELD attrname=\"DATA\" fieldtype=\"date\"/>"
                            "<FIELD attrname=\"QUANDO\" fieldtype=\"dateTime\"/>"
                            "</FIELDS><PARAMS/></METADATA><ROWDATA>";
    const struct
    {
        const char *name;
        QByteArray declaration;
        // Raw bytes and not a QString, since the same words differ in each encoding and the test
        // is about those bytes.
        QByteArray description; // "Ação ç" in that encoding
    } cases[] = {
        {"code page, no declared encoding", "<?xml version=\"1.0\" standalone=\"yes\"?>  ", "A\xE7\xE3o \xE7"},
        {"ISO-8859-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "A\xE7\xE3o \xE7"},
        {"Windows-1252 declared", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "A\xE7\xE3o \xE7"},
        {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "A\xC3\xA7\xC3\xA3o \xC3\xA7"},
        {"character references", "<?xml version=\"1.0\" standalone=\"yes\"?>", "A&#231;&#227;o &#231;"},
    };
    // The first case declares no encoding, where plain XML rules would mean UTF-8; its single
    // bytes E7 and E3 are not valid as that and must be read as the code page. The last case is
    // pure ASCII, and its references 231 and 227 give the same letters.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // QUANDO has no separator before the milliseconds: "27123" is 27 seconds and 123
        // thousandths. The second row carries CODIGO only, so its other fields must come back
        // null.
        const QByteArray xml = c.declaration + body + "<ROW CODIGO=\"1.1\" DESCRICAO=\"" + c.description +
                               "\" SEQ=\"3\" IMPOSTOS=\"TRUE\" VALOR=\"1234.56\" DATA=\"20131231\" "
                               "QUANDO=\"20050216T10:48:27123\"/><ROW CODIGO=\"2\"/></ROWDATA></DATAPACKET>";
        const DataPacket p = readDataPacket(xml, QStringLiteral("ESP_RECEITA_QZ_2013.XML"));
        ASSERT_EQ(p.rows.size(), 2u);
        EXPECT_EQ(p.rows[0].value(1).toString(), QStringLiteral("Ação ç"));
        EXPECT_EQ(p.rows[0].value(2).toInt(), 3);
        EXPECT_TRUE(p.rows[0].value(3).toBool());
        EXPECT_EQ(p.rows[0].value(4).value<Decimal>(), dec("1234.56"));
        EXPECT_EQ(p.rows[0].value(5).toDate(), QDate(2013, 12, 31));
        EXPECT_EQ(p.rows[0].value(6).toDateTime(), QDateTime(QDate(2005, 2, 16), QTime(10, 48, 27, 123)));
        EXPECT_FALSE(p.rows[1].value(1).isValid());
    }
    // What we write: the platform's declaration, every other letter as a
    // character reference (so any reader gets it right).
    DataPacket p;
    // The text mixes letters whose number is the same in Windows-1252 and Unicode (ç is 231 in
    // both) with the euro sign, which is 128 in the first and 8364 in the second. The output is
    // expected to use the code page's number, 128.
    p.fields = {FieldDef(QStringLiteral("D"), FieldType::String, 10)};
    p.rows.push_back({QStringLiteral("Ação €")});
    const QByteArray out = writeDataPacket(p, PacketFormat::Xml);
    // The two blanks after the declaration are part of the expected text, which is compared byte
    // for byte.
    EXPECT_TRUE(out.startsWith("<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\">"));
    EXPECT_TRUE(out.contains("<FIELD attrname=\"D\" fieldtype=\"string\" WIDTH=\"10\"/>"));
    EXPECT_TRUE(out.contains("<ROW D=\"A&#231;&#227;o &#128;\"/>")) << out.toStdString();
}

// A packet that carries a change log is read with its changes merged.
TEST(DataPacket, ChangeLogIsMerged)
{
    // The middle number of each group of three in the log is 0, so no original is named and the
    // row with RowState 8 takes the place of the one before it: 1=velho becomes 1=novo, with the
    // absent ID kept from the original. RowState 2 drops record 2, RowState 4 adds record 3, and
    // the row without a state stays.
    const QByteArray xml =
        "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"ID\" fieldtype=\"i4\"/><FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"10\"/>"
        "</FIELDS><PARAMS CHANGE_LOG=\"1 0 8 3 0 4 2 0 2\"/></METADATA><ROWDATA>"
        "<ROW RowState=\"1\" ID=\"1\" NOME=\"velho\"/><ROW RowState=\"8\" NOME=\"novo\"/>"
        "<ROW RowState=\"2\" ID=\"2\" NOME=\"apagado\"/><ROW RowState=\"4\" ID=\"3\" NOME=\"incluido\"/>"
        "<ROW ID=\"4\" NOME=\"igual\"/></ROWDATA></DATAPACKET>";
    ClientDataSet cds;
    cds.loadFromBytes(xml, QStringLiteral("LOG.XML"));
    // The log is used up while loading and does not come back as pending changes.
    EXPECT_EQ(cds.changeCount(), 0);
    QStringList seen;
    for (cds.first(); !cds.eof(); cds.next())
        seen << cds.fieldByName(QStringLiteral("ID")).asString() + u'=' +
                    cds.fieldByName(QStringLiteral("NOME")).asString();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1=novo"), QStringLiteral("3=incluido"), QStringLiteral("4=igual")}));

    // The binary counterpart has no log property at all; the status byte at the start of each
    // record alone says what it is.
    Bytes h;
    h.raw("\x96\x19\xE0\xBD", 4).i32(1).i32(18).u16(2).i32(3).i32(3);
    const qsizetype sizeAt = h.b.size();
    h.u16(0);
    h.name("ID").u16(4).u16(0x01).u16(0).u16(0);
    h.name("NOME").u16(1).u16(0x49).u16(0).u16(1).name("WIDTH").u16(2).u16(2).u16(10);
    h.u16(0);
    const auto headerSize = std::uint16_t(h.b.size());
    std::memcpy(h.b.data() + sizeAt, &headerSize, 2);
    h.u8(0x01).u8(0).i32(1).u8(5).raw("velho", 5);   // original
    // In a pair of null bits 01 means null and 10 means unchanged. Neither has bytes in the
    // record, but an unchanged ID must be taken from the original and may not turn into a null.
    h.u8(0x08).u8(0x02).u8(4).raw("novo", 4);        // modified: ID unchanged (bits 10)
    h.u8(0x02).u8(0).i32(2).u8(7).raw("apagado", 7); // deleted
    const DataPacket p = readDataPacket(h.b, QStringLiteral("LOG.BIN"));
    // Three records give one row: the original is replaced by its modified version, and the
    // deleted one is gone.
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(p.rows[0].value(0).toInt(), 1);
    EXPECT_EQ(p.rows[0].value(1).toString(), QStringLiteral("novo"));
}

namespace {

// The header of a hand-made binary packet up to its fields; `fields` are
// written by the caller, then finishBinaryHeader puts the dataset
// properties and the header size in.
Bytes binaryHeader(int fieldCount, int recordCount, qsizetype &sizeAt)
{
    // `sizeAt` returns the place of the still empty header size for finishBinaryHeader. In between
    // the caller writes exactly `fieldCount` fields, then the number of dataset properties and the
    // properties themselves.
    Bytes h;
    h.raw("\x96\x19\xE0\xBD", 4).i32(1).i32(18).u16(fieldCount).i32(recordCount).i32(3);
    sizeAt = h.b.size();
    h.u16(0);
    return h;
}

// Takes the buffer's present length as the header size, so it must run after the dataset
// properties and before the first record. The size is a 16-bit value.
void finishBinaryHeader(Bytes &h, qsizetype sizeAt)
{
    const auto headerSize = std::uint16_t(h.b.size());
    std::memcpy(h.b.data() + sizeAt, &headerSize, 2);
}

// Stops after the field list with METADATA still open, so each test can add its own PARAMS and
// rows and close the rest.
const char *kTwoFieldsXml = "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                            "<FIELD attrname=\"ID\" fieldtype=\"i4\"/>"
                            "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"10\"/></FIELDS>";

} // namespace

// The key is stored as an array of field numbers in the binary form and as
// field numbers in the XML form; both read it and write it back.
TEST_P(PacketFormats, PrimaryKeyIsKept)
{
    DataPacket p = sample();
    // Fields 1 and 4 of the sample: a key of fields that are not neighbours shows that numbers are
    // stored and not merely a count.
    p.primaryKey = QStringLiteral("ANO;SEQ");
    const DataPacket back = readDataPacket(writeDataPacket(p, GetParam()), QStringLiteral("PK"));
    EXPECT_EQ(back.primaryKey, QStringLiteral("ANO;SEQ"));

    qsizetype sizeAt = 0;
    Bytes h = binaryHeader(2, 0, sizeAt);
    h.name("ID").u16(4).u16(0x01).u16(0).u16(0);
    h.name("NOME").u16(1).u16(0x49).u16(0).u16(1).name("WIDTH").u16(2).u16(2).u16(10);
    // The array holds two elements, 2 and 1. Field numbers start at 1 and their order is the order
    // of the key, so the result is NOME;ID although ID comes first in the table.
    h.u16(1).name("PRIMARY_KEY").u16(2).u16(0x82).i32(2).u16(2).u16(1);
    finishBinaryHeader(h, sizeAt);
    EXPECT_EQ(readDataPacket(h.b, QStringLiteral("PK.BIN")).primaryKey, QStringLiteral("NOME;ID"));
    const QByteArray xml =
        QByteArray(kTwoFieldsXml) + "<PARAMS PRIMARY_KEY=\"2 1\"/></METADATA><ROWDATA/></DATAPACKET>";
    EXPECT_EQ(readDataPacket(xml, QStringLiteral("PK.XML")).primaryKey, QStringLiteral("NOME;ID"));
}

// Modified records are stored at the end, after the rows, and linked to
// their originals by the change log; they are read in their original's place.
TEST(DataPacket, ChangedRowsKeepTheirOriginalsPlace)
{
    qsizetype sizeAt = 0;
    Bytes h = binaryHeader(2, 5, sizeAt);
    h.name("ID").u16(4).u16(0x01).u16(0).u16(0);
    h.name("NOME").u16(1).u16(0x49).u16(0).u16(1).name("WIDTH").u16(2).u16(2).u16(10);
    // Record 4 changes record 1, record 5 deletes record 2.
    h.u16(1).name("CHANGE_LOG").u16(4).u16(0x81).i32(6).i32(4).i32(1).i32(8).i32(5).i32(2).i32(2);
    // The log above has six integers, two groups of record, original and state: 4, 1, 8 and 5, 2,
    // 2.
    finishBinaryHeader(h, sizeAt);
    h.u8(0x01).u8(0).i32(1).u8(5).raw("velho", 5);
    h.u8(0x00).u8(0).i32(2).u8(7).raw("apagado", 7);
    h.u8(0x00).u8(0).i32(3).u8(5).raw("outro", 5);
    h.u8(0x08).u8(0x02).u8(4).raw("novo", 4); // ID unchanged against record 1
    // 0x0A is 1010, the pair 10 for both fields, so the record consists of these two bytes alone.
    h.u8(0x02).u8(0x0A);                      // both fields unchanged against record 2
    // The same table and log as XML, where an unchanged field is simply an attribute left out.
    const QByteArray xml = QByteArray(kTwoFieldsXml) +
                           "<PARAMS CHANGE_LOG=\"4 1 8 5 2 2\"/></METADATA><ROWDATA>"
                           "<ROW RowState=\"1\" ID=\"1\" NOME=\"velho\"/><ROW ID=\"2\" NOME=\"apagado\"/>"
                           "<ROW ID=\"3\" NOME=\"outro\"/><ROW RowState=\"8\" NOME=\"novo\"/>"
                           "<ROW RowState=\"2\"/></ROWDATA></DATAPACKET>";
    for (const QByteArray &bytes : {h.b, xml}) {
        SCOPED_TRACE(isBinaryPacket(bytes) ? "binary" : "xml");
        const DataPacket p = readDataPacket(bytes, QStringLiteral("LOG"));
        QStringList seen;
        for (const QVariantList &row : p.rows)
            seen << row.value(0).toString() + u'=' + row.value(1).toString();
        // Record 4 is stored after "outro" but shown first, in the place of record 1. Reading in
        // storage order would put 1=novo last.
        EXPECT_EQ(seen, (QStringList{QStringLiteral("1=novo"), QStringLiteral("3=outro")}));
    }
}

// The platform stores an empty text as one NUL byte: it is empty, and it
// stays empty through the XML form.
TEST(DataPacket, EmptyTextStoredAsNulIsEmpty)
{
    qsizetype sizeAt = 0;
    Bytes h = binaryHeader(1, 1, sizeAt);
    h.name("NOME").u16(1).u16(0x49).u16(0).u16(1).name("WIDTH").u16(2).u16(2).u16(10);
    h.u16(0);
    finishBinaryHeader(h, sizeAt);
    // The text has length 1 and its one byte is NUL; the null bits are clear, so the field does
    // have a value.
    h.u8(0).u8(0).u8(1).u8(0);
    const DataPacket p = readDataPacket(h.b, QStringLiteral("NUL.BIN"));
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(p.rows[0].value(0).toString(), QString());
    // Comparing with QString() cannot tell empty from null, so this line is what shows that the
    // field is empty and not null.
    EXPECT_TRUE(p.rows[0].value(0).isValid());
    DataPacket withNul = p;
    // Puts a real NUL back into the text to test the writer on its own. XML does not allow a
    // reference to character 0, so one in the output would make the packet unreadable.
    withNul.rows[0][0] = QString(QChar(0));
    for (const PacketFormat f : {PacketFormat::Xml, PacketFormat::Binary}) {
        const QByteArray out = writeDataPacket(withNul, f);
        EXPECT_FALSE(out.contains("&#0;"));
        EXPECT_EQ(readDataPacket(out, QStringLiteral("NUL")).rows.at(0).value(0).toString(), QString());
    }
}

// Timestamps are wall-clock values: one the local clock skipped (Brazil
// moved its clocks at midnight of 4 November 2018) still reads and writes.
TEST(DataPacket, TimestampsSurviveAClockChangeNight)
{
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing; the restoring code at the end relies on that difference.
    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", "America/Sao_Paulo");
    // The C library reads TZ when told to, so tzset follows the change here and again after the
    // old value is put back. The setting belongs to the whole process, and later tests would
    // inherit it.
    tzset();
    const QDate night(2018, 11, 4);
    DataPacket p;
    p.fields = {FieldDef(QStringLiteral("QUANDO"), FieldType::DateTime)};
    // The clocks went from 00:00 straight to 01:00, so 00:30 does not exist as local time that
    // night. A conversion through local time would reject it or move it by an hour.
    p.rows.push_back({kvo::data::wallClock(night, QTime(0, 30))});
    for (const PacketFormat f : {PacketFormat::Binary, PacketFormat::Xml}) {
        SCOPED_TRACE(f == PacketFormat::Binary ? "binary" : "xml");
        const QByteArray out = writeDataPacket(p, f);
        ClientDataSet cds;
        cds.loadFromBytes(out, QStringLiteral("TZ"));
        const QDateTime dt = cds.fieldByName(QStringLiteral("QUANDO")).asDateTime();
        ASSERT_TRUE(dt.isValid());
        EXPECT_EQ(dt.date(), night);
        EXPECT_EQ(dt.time(), QTime(0, 30));
        // Writing the loaded value again must give the same bytes, which rules out a shift that
        // reading and writing would cancel out between them.
        EXPECT_EQ(cds.saveToBytes(f), out);
    }
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();
}

// Every failure of reading a packet is the packet error naming the file,
// never another error type escaping.
TEST(DataPacket, DamagedPacketsGiveThePacketError)
{
    // Ends in the middle of the FIELD tag, so each case can add its own DECIMALS and WIDTH.
    const QByteArray fixedHead = "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA>"
                                 "<FIELDS><FIELD attrname=\"V\" fieldtype=\"fixed\" ";
    // Builds a packet with one decimal field of `decimals` places and one record whose value is
    // `digits` nines. The value's own places byte stays 0, so it is a whole number.
    auto bcdPacket = [](int decimals, int digits) {
        qsizetype sizeAt = 0;
        Bytes h = binaryHeader(1, 1, sizeAt);
        h.name("V").u16(34).u16(0x05).u16(0).u16(2);
        h.name("WIDTH").u16(2).u16(2).u16(18).name("DECIMALS").u16(2).u16(1).u16(decimals);
        h.u16(0);
        finishBinaryHeader(h, sizeAt);
        h.u8(0).u8(0);
        QByteArray bcd(34, '\0');
        bcd[0] = char(digits);
        // An even `i` sets the high half of a byte and an odd one the low half. Eighteen digits
        // fill bytes 2 to 10 of the 34.
        for (int i = 0; i < digits; ++i)
            bcd[2 + i / 2] = char(bcd[2 + i / 2] | (i % 2 ? 0x09 : 0x90));
        h.b += bcd;
        return h.b;
    };
    // A width of 18 with 4 places leaves 14 whole digits, and the value has 18; scaled by 10000 it
    // would need 22, more than a 64-bit integer holds.
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"negative places (xml)",
         fixedHead + "DECIMALS=\"-2\" WIDTH=\"15\"/></FIELDS></METADATA><ROWDATA/></DATAPACKET>"},
        {"negative places (binary)", bcdPacket(-2, 1)},
        {"too big for its places (xml)", fixedHead + "DECIMALS=\"4\" WIDTH=\"18\"/></FIELDS></METADATA><ROWDATA>"
                                                     "<ROW V=\"999999999999999999\"/></ROWDATA></DATAPACKET>"},
        {"too big for its places (binary)", bcdPacket(4, 18)},
        {"a date before year 1 (found by fuzzing)",
         [] {
             qsizetype sizeAt = 0;
             Bytes h = binaryHeader(1, 1, sizeAt);
             h.name("D").u16(4).u16(0x06).u16(0).u16(0);
             h.u16(0);
             finishBinaryHeader(h, sizeAt);
             // The day number is 0, one before the first valid day.
             h.u8(0).u8(0).i32(0);
             return h.b;
         }()},
        {"two fields of one name (found by fuzzing)",
         [] {
             qsizetype sizeAt = 0;
             Bytes h = binaryHeader(2, 0, sizeAt);
             h.name("NOME").u16(1).u16(0x49).u16(0).u16(0);
             // The two names differ in case only, which is enough for them to clash.
             h.name("nome").u16(1).u16(0x49).u16(0).u16(0);
             h.u16(0);
             finishBinaryHeader(h, sizeAt);
             return h.b;
         }()},
        {"array longer than the file",
         [] {
             qsizetype sizeAt = 0;
             Bytes h = binaryHeader(0, 0, sizeAt);
             // Announces 2147483647 elements and then ends. The count must be checked against the
             // bytes that are left before anything is reserved or read.
             h.u16(1).name("CHANGE_LOG").u16(4).u16(0x81).i32(0x7FFFFFFF);
             return h.b;
         }()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Handlers are tried in order, so the second one gets only what is not a PacketError. It
        // turns a stray exception into a failure of the named case, and the loop goes on to the
        // next.
        try {
            readDataPacket(c.bytes, QStringLiteral("DANIFICADO.XML"));
            FAIL() << "a damaged packet was accepted";
        } catch (const PacketError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("DANIFICADO.XML"))) << e.what();
        } catch (const std::exception &e) {
            FAIL() << "another error type: " << e.what();
        }
    }
}

// What XML cannot carry (a control character, half of a surrogate pair) is
// left out or replaced, so the XML form of any packet reads back (found by
// fuzzing).
TEST(DataPacket, TextsXmlCannotCarryStillReadBack)
{
    DataPacket p;
    p.fields = {FieldDef(QStringLiteral("T"), FieldType::String, 20)};
    // The literal is split because "b" is a hex digit and would otherwise become part of the
    // escape, giving one character where two are wanted.
    p.rows.push_back({QStringLiteral("a\x01"
                                     "b")});
    // 0xD800 is the first half of a surrogate pair, and "x" cannot be its second half. It comes
    // back as the replacement character, while the control character in the row above is dropped.
    p.rows.push_back({QString(QChar(0xD800)) + u'x'});
    const DataPacket back = readDataPacket(writeDataPacket(p, PacketFormat::Xml), QStringLiteral("XML"));
    ASSERT_EQ(back.rows.size(), 2u);
    EXPECT_EQ(back.rows[0].value(0).toString(), QStringLiteral("ab"));
    EXPECT_EQ(back.rows[1].value(0).toString(), QString(QChar(QChar::ReplacementCharacter)) + u'x');
    // A field name XML cannot carry is refused, never written unreadable.
    DataPacket estranho;
    // In the XML form a field's name becomes an attribute name in every row, and a blank would
    // split it in two. The binary form has no such limit, so it keeps the name.
    estranho.fields = {FieldDef(QStringLiteral("A B"), FieldType::String, 5)};
    EXPECT_THROW(writeDataPacket(estranho, PacketFormat::Xml), PacketError);
    EXPECT_EQ(readDataPacket(writeDataPacket(estranho, PacketFormat::Binary), QStringLiteral("BIN")).fields[0].name,
              QStringLiteral("A B"));
}
