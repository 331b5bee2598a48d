/*
 * Checks the export of a detailed bill through a web conversion: the text sent up, the multipart
 * framing, the address taken from the reply and the acceptance of the download. The page test
 * clicks the Excel button against a fake local service that answers check, upload and download in
 * turn, then looks at the requests, the target file and the prompt. The target starts with an old
 * workbook and must keep it unless a whole new one arrived. Account, template, notes and export
 * state live in the global g_appData, so the tests set them before use.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

#include "bills/CDetailListDlg.h"
#include "bills/CHttpTransfer.h"
#include "bills/ConversionExportFile.h"
#include "core/CAppData.h"
#include "core/ServiceHosts.h"
#include "grid/CGrid1.h"
#include "grid/GridModel.h"
#include "platform/Notice.h"
#include "platform/TextFile.h"
#include "prompts/CTemp_Information.h"
#include "tests/support/FakeWebService.h"

namespace {

QByteArray Fixture(const QString& name) {
    // The folder is a string literal from the build, joined at compile time. A file that cannot be
    // opened gives a marker text, so the comparison fails with a readable reason and not on empty
    // bytes.
    QFile file(QStringLiteral(PELLINVALE_FIXTURES "/bills/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing fixture>");
}

// The detailed bill's header cells: blanks to drop, a label to cut, a value with "&", a cell
// without a colon and an empty one.
GridModel DetailHeader() {
    GridModel g(6, 17);
    g.setText(1, 1, "项目名称:阳光 花园");
    g.setText(2, 1, "  项目地址: 花园路 8 号");
    g.setText(3, 1, "客户姓名:A&B");
    g.setText(2, 5, " 居室户型");
    g.setText(3, 5, "建筑面积:90");
    g.setText(2, 12, "编制人:王工");
    g.setText(3, 12, "联系电话:");
    return g;
}

// Behind the name, the first number puts a note before (1) or after (0) the bill and the second
// shows (1) or hides (0) it. The quotes in the first note let the golden file settle how they are
// written.
QList<DescriptionGroup> Notes() {
    return {
        {"施工说明", 1, 1, {"一、水电 \"甲\"", "二、泥木"}},  // shown before the bill
        {"隐藏说明", 1, 0, {"不出现"}},                       // not shown
        {"付款方式", 0, 1, {"分三期"}},                       // shown after the bill
    };
}

const QString kBody = "\n<body rows=\"0\"/>";

TEST(ConversionExportFile, MatchesTheGoldenBytes) {
    // Bytes are compared, not text, so the golden file also fixes the encoding. The 3 is the
    // template number; the page test passes 2, the value it puts in m_currentTemplate.
    const QString text = BuildConversionExportText(DetailHeader(), Notes(), 3, kBody);
    EXPECT_EQ(EncodeTextBytes(text), Fixture("conversion_export.zov"));
}

TEST(ConversionExportFile, EmptyNotesKeepBothPairsAndDateIsBlank) {
    const QString text = BuildConversionExportText(GridModel(), {}, 0, QString());
    EXPECT_TRUE(text.contains("\n<before>\n</before>\n<after>\n</after>\n</root>")) << text.toStdString();
    EXPECT_TRUE(text.contains("\n      <Date>  </Date>\t\t\t\t\t\t\n   </head>"));
    EXPECT_TRUE(text.contains("<name>  </name>")) << "a missing cell is empty";
}

TEST(ConversionExportFile, HeaderValueKeepsWhatFollowsTheFirstColon) {
    // Blanks go everywhere in the text, not just at the ends, and only the half-width colon
    // separates. Without one the whole text is the value; "a:b:c" loses "a:" and keeps its second
    // colon.
    const std::pair<const char*, const char*> cases[] = {
        {"项目地址: 花园路 8 号", "花园路8号"},
        {"  无冒号 文本", "无冒号文本"},
        {"a:b:c", "b:c"},
        {"全角：不算", "全角：不算"},
        {"", ""},
        {":", ""},
    };
    for (const auto& [cell, value] : cases) EXPECT_EQ(ExportHeaderValue(cell), value) << cell;
}

// ---- multipart pieces ---------------------------------------------------------------------------

TEST(HttpTransfer, MultipartPiecesAreByteForByte) {
    const QByteArray b = CHttpTransfer::kBoundary;
    EXPECT_EQ(b.size(), 38);
    EXPECT_EQ(CHttpTransfer::BuildContentTypeHeader(b),
              "Content-Type: multipart/form-data; boundary=---------------------------7b4a6d158c9\r\n");
    // The folder and the base name are dropped and only the extension is kept. In the second path
    // the dot belongs to a folder, so there is no extension to take.
    EXPECT_EQ(CHttpTransfer::UploadName("/x/y/outputtemp.zov"), "qzt.zov");
    EXPECT_EQ(CHttpTransfer::UploadName("/x/a.b/file"), "qzt");
    const QByteArray fixture = Fixture("conversion_upload.bin");
    const QByteArray file = Fixture("conversion_export.zov");
    EXPECT_EQ(CHttpTransfer::BuildFilePartHeader(b, "qzt.zov") + file + CHttpTransfer::BuildTrailer(b),
              fixture);
}

// ---- the web conversion through the page, against the fake service -----------------------------

enum class Host { Service, Refused, Empty };

// A case scripts the service and says how far the exchange gets: expectedRequests is 0 when the
// check does not reach the service, 1 after the check, 2 after the upload and 3 with the download.
// The count is not compared when `retried` is set.
struct TransferCase {
    const char* name;
    Host checkHost = Host::Service;
    Host dataHost = Host::Service;
    std::vector<FakeWebService::Reply> replies = {};  // check, upload, download in that order
    QByteArray uploadReply = {};                      // "%HOST%" stands for the service's host
    int expectedRequests = 3;
    bool retried = false;  // the network layer sent the upload again after a closed connection
    bool written = false;
};

FakeWebService::Reply Workbook() {
    // The blank after \x04 is needed: a hex escape takes every hex digit that follows, so without
    // it the c of "converted" would be swallowed.
    return FakeWebService::Reply::Ok("PK\x03\x04 converted workbook", "application/zip");
}

class WebConversion : public ::testing::TestWithParam<TransferCase> {};

TEST_P(WebConversion, WritesTheTargetOnlyFromAWholeWorkbook) {
    const TransferCase& c = GetParam();
    FakeWebService service;
    for (FakeWebService::Reply reply : c.replies) {
        // The service's port is known only now, so the table holds a placeholder. The loop works
        // on copies, as the parameter is const.
        reply.body.replace("%HOST%", service.Host().toUtf8());
        service.QueueReply(reply);
    }
    const QString refused = "127.0.0.1:" + QString::number(FakeWebService::UnusedPort());
    const auto hostOf = [&](Host h) {
        return h == Host::Empty ? QString() : h == Host::Refused ? refused : service.Host();
    };
    ASSERT_TRUE(
        SetServiceHost(ServiceEndpoint::NetworkCheckUrl,
                       c.checkHost == Host::Empty ? QString() : "http://" + hostOf(c.checkHost) + "/ping"));
    ASSERT_TRUE(SetServiceHost(ServiceEndpoint::DataHost, hostOf(c.dataHost)));

    QTemporaryDir dir;
    const QString target = dir.filePath("明细.xlsx");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old workbook");
    }
    // Chosen to need percent-encoding: a raw "&" would end the clientfile parameter in the query,
    // and the blank and the Chinese characters must be escaped too.
    g_appData.m_account = "张三 a&b";
    g_appData.m_currentTemplate = 2;
    {
        std::lock_guard lock(g_appData.m_sharedMutex);
        g_appData.m_descriptionGroups = Notes();
    }
    CDetailListDlg page;
    page.m_viewMode = LIST_VIEW_DETAIL_BILL;
    // Kept short because in UploadSilent nothing but a timeout ends the wait.
    page.m_transfer.m_timeouts = {2000, 1500};
    page.m_projectBodyWriter = [] { return kBody; };
    page.m_saveFileDialog = [&](QWidget*, const QString&) { return target; };
    std::vector<int> prompts;
    page.m_exportPrompt = [&](int mode) { prompts.push_back(mode); };
    // Results are read right after the click, so the handler has to finish the whole exchange
    // before it returns.
    page.ExcelButton()->click();

    const QList<FakeWebService::Request> requests = service.Requests();
    if (c.retried) {
        // Whether the network layer sends the upload again depends on when the close arrives.
        ASSERT_TRUE(requests.size() == 2 || requests.size() == 3) << requests.size();
    } else {
        ASSERT_EQ(requests.size(), c.expectedRequests);
    }
    if (requests.size() >= 2) {
        const FakeWebService::Request& upload = requests[1];
        EXPECT_EQ(upload.method, "POST");
        // The account is followed by a number not known beforehand, so the pattern captures it and
        // its range, 1 to 100, is checked below.
        static const QRegularExpression path(
            "^/ecshop2/Payadmin/index\\.php\\?g=api&m=AppExcel&a=xmltoexcel&clientfile="
            "%E5%BC%A0%E4%B8%89%20a%26b([0-9]+)\\.zov$");
        const auto m = path.match(QString::fromLatin1(upload.target));
        ASSERT_TRUE(m.hasMatch()) << upload.target.toStdString();
        EXPECT_GE(m.captured(1).toInt(), 1);
        EXPECT_LE(m.captured(1).toInt(), 100);
        EXPECT_EQ(upload.Header("Content-Type"),
                  "multipart/form-data; boundary=" + QByteArray(CHttpTransfer::kBoundary));
        EXPECT_EQ(upload.Header("Content-Length"), QByteArray::number(upload.body.size()));
        // The exported file stays in the data folder after the upload, so the test can compare it
        // with the builder's output and then the request body with the file.
        QFile exported(DataFolder() + "/outputtemp.zov");
        ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
        const QByteArray file = exported.readAll();
        EXPECT_EQ(file,
                  EncodeTextBytes(BuildConversionExportText(page.m_detailGrid->Model(), Notes(), 2, kBody)));
        const QByteArray b = CHttpTransfer::kBoundary;
        EXPECT_EQ(upload.body,
                  CHttpTransfer::BuildFilePartHeader(b, "qzt.zov") + file + CHttpTransfer::BuildTrailer(b));
    }
    if (requests.size() >= 1) {
        EXPECT_EQ(requests[0].target, "/ping");
    }
    if (requests.size() >= 3 && c.retried) {
        EXPECT_EQ(requests[2].method, "POST");
    } else if (requests.size() >= 3) {
        EXPECT_EQ(requests[2].method, "GET");
        EXPECT_EQ(requests[2].target, "/files/bill.xlsx");
    }

    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              c.written ? QByteArray("PK\x03\x04 converted workbook") : QByteArray("old workbook"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"明细.xlsx"});
    EXPECT_EQ(prompts, std::vector<int>{c.written ? TEMP_INFO_SUCCESS : TEMP_INFO_EXPORT_FAILED});
}

using R = FakeWebService::Reply;

// Several failing cases look good in all but one respect, so that one fault alone must stop them:
// UploadAnswers500 still carries a usable path, and the body of DownloadAnswers404 starts with the
// workbook signature. Both reply forms in the success cases lead to the same download path.
// DownloadOver64MB has four signature bytes plus kMaxDownloadBytes and is thus four bytes over the
// limit. UploadCloses queues two closes, the second for a possible resend.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebConversion,
    ::testing::Values(
        TransferCase{.name = "SuccessWithAPath",
                     .replies = {R::Ok("ok"), R::Ok("  /files/bill.xlsx\r\n"), Workbook()},
                     .written = true},
        TransferCase{.name = "SuccessWithAnAddress",
                     .replies = {R::Ok("ok"), R::Ok("http://%HOST%/files/bill.xlsx"), Workbook()},
                     .written = true},
        TransferCase{.name = "CheckAnswers500", .replies = {R::WithStatus(500)}, .expectedRequests = 1},
        TransferCase{.name = "CheckRefused", .checkHost = Host::Refused, .expectedRequests = 0},
        TransferCase{.name = "NoCheckUrl", .checkHost = Host::Empty, .expectedRequests = 0},
        TransferCase{
            .name = "NoDataHost", .dataHost = Host::Empty, .replies = {R::Ok("ok")}, .expectedRequests = 1},
        TransferCase{.name = "UploadAnswers500",
                     .replies = {R::Ok("ok"), R::WithStatus(500, "/files/bill.xlsx")},
                     .expectedRequests = 2},
        TransferCase{.name = "UploadSilent", .replies = {R::Ok("ok"), R::Silent()}, .expectedRequests = 2},
        TransferCase{.name = "UploadCloses",
                     .replies = {R::Ok("ok"), R::CloseWithoutReply(), R::CloseWithoutReply()},
                     .retried = true},
        TransferCase{.name = "ReplyEmpty", .replies = {R::Ok("ok"), R::Ok(" \r\n")}, .expectedRequests = 2},
        TransferCase{.name = "ReplyNamesAnotherHost",
                     .replies = {R::Ok("ok"), R::Ok("http://files.example/bill.xlsx")},
                     .expectedRequests = 2},
        TransferCase{.name = "ReplyIsAFileAddress",
                     .replies = {R::Ok("ok"), R::Ok("file:///etc/passwd")},
                     .expectedRequests = 2},
        TransferCase{
            .name = "DownloadAnswers404",
            .replies = {R::Ok("ok"), R::Ok("/files/bill.xlsx"), R::WithStatus(404, "PK\x03\x04 nope")}},
        TransferCase{.name = "DownloadDropsMidBody",
                     .replies = {R::Ok("ok"), R::Ok("/files/bill.xlsx"),
                                 R::DropMidBody("PK\x03\x04 converted workbook", 10)}},
        TransferCase{
            .name = "DownloadIsHtml",
            .replies = {R::Ok("ok"), R::Ok("/files/bill.xlsx"), R::Ok("<html>error</html>", "text/html")}},
        TransferCase{
            .name = "DownloadOver64MB",
            .replies = {R::Ok("ok"), R::Ok("/files/bill.xlsx"),
                        R::Ok(QByteArray("PK\x03\x04", 4) + QByteArray(CHttpTransfer::kMaxDownloadBytes, 'x'),
                              "application/zip")}}),
    [](const ::testing::TestParamInfo<TransferCase>& info) { return std::string(info.param.name); });

// ---- the upload on its own ----------------------------------------------------------------------

TEST(HttpTransfer, UploadSendsNothingWhenStoppedOrTheFileCannotBeRead) {
    FakeWebService service;
    QTemporaryDir dir;
    const QString file = dir.filePath("outputtemp.zov");
    ASSERT_TRUE(WriteFileAtomically(file, "x"));
    CHttpTransfer transfer;
    QString reply = "stale";

    // A value of 1 stops the export. The file is readable here, so the stop is the only reason for
    // false; the global goes back to 0 before the next part, which tests the missing file.
    g_appData.m_exportState = 1;
    EXPECT_FALSE(transfer.Upload(MakeHttpUrl("http", service.Host(), "/up"), file, reply));
    g_appData.m_exportState = 0;
    EXPECT_TRUE(reply.isEmpty());

    QStringList notices;
    const NoticeHandler before =
        SetNoticeHandler([&](const QString& text, const QString&) { notices << text; });
    EXPECT_FALSE(
        transfer.Upload(MakeHttpUrl("http", service.Host(), "/up"), dir.filePath("missing.zov"), reply));
    SetNoticeHandler(before);
    EXPECT_EQ(notices, QStringList{"文件使用中,打开失败."});
    EXPECT_TRUE(service.Requests().isEmpty());
}

// ---- the reply address and the download acceptance ---------------------------------------------

TEST(HttpTransfer, ReplyAddressMustLieOnTheDataHost) {
    const QString host = "127.0.0.1:8080";
    // A null second part means refused. Only the host name has to match: another port or https
    // passes, while user info, a longer name that merely starts with the host, a second slash at
    // the front or a path without a leading slash does not. Blanks around the address are trimmed,
    // a blank inside refuses it.
    const std::pair<const char*, const char*> cases[] = {
        {"/files/a.xlsx", "http://127.0.0.1:8080/files/a.xlsx"},
        {" http://127.0.0.1:9999/a.xlsx\n", "http://127.0.0.1:9999/a.xlsx"},
        {"https://127.0.0.1/a.xlsx", "https://127.0.0.1/a.xlsx"},
        {"", nullptr},
        {"//evil.example/a.xlsx", nullptr},
        {"http://evil.example/a.xlsx", nullptr},
        {"http://127.0.0.1.evil.example/a.xlsx", nullptr},
        {"http://user@127.0.0.1/a.xlsx", nullptr},
        {"file:///etc/passwd", nullptr},
        {"ftp://127.0.0.1/a.xlsx", nullptr},
        {"files/a.xlsx", nullptr},
        {"/a b.xlsx", nullptr},
    };
    for (const auto& [reply, url] : cases) {
        const auto got = CHttpTransfer::DownloadUrlFromReply(reply, host);
        EXPECT_EQ(got.has_value(), url != nullptr) << reply;
        if (got && url) {
            EXPECT_EQ(got->toString(), url);
        }
    }
    EXPECT_FALSE(CHttpTransfer::DownloadUrlFromReply("/" + QString(2048, 'a'), host)) << "over 2 kB";
    EXPECT_FALSE(CHttpTransfer::DownloadUrlFromReply("/a.xlsx", "")) << "no data host";
}

TEST(HttpTransfer, TruncatedAndMutatedRepliesNeverLeaveTheHost) {
    const QString host = "127.0.0.1:8080";
    const QByteArray seeds[] = {"http://127.0.0.1:8080/files/bill.xlsx", "/files/bill.xlsx?x=1#y",
                                "https://127.0.0.1/a%20b.xlsx"};
    const char mutations[] = {'\0', '/', '@', ':', '.', '\\', ' ', '%', '#', '?', 'e', '\xff'};
    int accepted = 0;
    for (const QByteArray& seed : seeds) {
        std::vector<QByteArray> variants;
        // Runs from the empty text to the full seed, both included. With the twelve
        // single-character changes at each place, a 22-character seed gives 23 + 264 = 287
        // variants.
        for (qsizetype n = 0; n <= seed.size(); ++n) variants.push_back(seed.left(n));
        for (qsizetype i = 0; i < seed.size(); ++i) {
            for (char m : mutations) {
                QByteArray v = seed;
                v[i] = m;
                variants.push_back(v);
            }
        }
        for (const QByteArray& v : variants) {
            const auto url = CHttpTransfer::DownloadUrlFromReply(QString::fromUtf8(v), host);
            // A refusal is fine for a damaged reply; what passes must still name the data host
            // with http or https. The count checked after the loops shows that something did pass.
            if (!url) continue;
            ++accepted;
            EXPECT_EQ(url->host(), "127.0.0.1") << v.toStdString();
            EXPECT_TRUE(url->scheme() == "http" || url->scheme() == "https") << v.toStdString();
        }
        // Truncated workbooks: only those that keep the whole signature pass the first look.
        const QByteArray zip("PK\x03\x04 body", 9);
        for (qsizetype n = 0; n <= zip.size(); ++n) {
            HttpReply reply;
            reply.status = 200;
            reply.body = zip.left(n);
            EXPECT_EQ(CHttpTransfer::IsAcceptedDownload(reply), n >= 4) << n;
        }
    }
    EXPECT_GT(accepted, 0);
}

TEST(HttpTransfer, DownloadAcceptsOnlyACompleteWorkbookWithA2xxStatus) {
    struct Case {
        int status;
        QByteArray body;
        QString error;
        bool accepted;
    };
    const QByteArray compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 old", 12);
    // Each refused row has one thing wrong: the body, the status, a transfer error behind a good
    // start, or no body at all. 201 counts as success like 200, and both workbook signatures are
    // taken.
    const Case cases[] = {
        {200, "PK\x03\x04 zip", "", true},    {201, compound, "", true},
        {200, "<html>", "", false},           {404, "PK\x03\x04 zip", "", false},
        {200, "PK\x03\x04", "closed", false}, {200, "", "", false},
    };
    for (const Case& c : cases) {
        HttpReply reply;
        reply.status = c.status;
        reply.body = c.body;
        reply.error = c.error;
        EXPECT_EQ(CHttpTransfer::IsAcceptedDownload(reply), c.accepted)
            << c.status << " " << c.body.toStdString();
    }
}

}  // namespace
