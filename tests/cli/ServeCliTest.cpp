// The print service run as a program on a free loopback port: requests it must
// refuse (and record no run as done), a good print answered with its PDF and
// recorded once, concurrent clients all answered, and a clean stop on SIGTERM.
#include "common/PdfSupport.h"
#include "common/RawPort.h"
#include "common/TestSupport.h"
#include "document/LabelFile.h"
#include "document/LabelPlan.h"
#include "document/OpaqueDatasheetBlock.h"
#include "document/PictureData.h"
#include "engine/printing/PrinterProfile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct TReply {
    int Status = 0;
    QByteArray Headers;
    QByteArray Body;
};

QByteArray Request(const QByteArray& method, const QByteArray& target, const QByteArray& body = {},
                   const QByteArray& extraHeaders = "Content-Type: application/json\r\n")
{
    return method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + extraHeaders +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// A request sent on a connection of its own, answered later.
std::unique_ptr<QTcpSocket> Send(quint16 port, const QByteArray& request)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QStringLiteral("127.0.0.1"), port);
    if (socket->waitForConnected(5000)) {
        socket->write(request);
        socket->waitForBytesWritten(5000);
    }
    return socket;
}

// The answer ends after its Content-Length (the server may keep the
// connection open).
TReply Answer(QTcpSocket& socket, int timeoutMs = 60000)
{
    QByteArray all;
    qsizetype end = -1, length = -1;
    while (end < 0 || all.size() < end + 4 + length) {
        if (!socket.waitForReadyRead(timeoutMs) && socket.bytesAvailable() == 0)
            break;
        all += socket.readAll();
        end = all.indexOf("\r\n\r\n");
        const QRegularExpression header(QStringLiteral("(?i)content-length: *(\\d+)"));
        if (end >= 0)
            length = header.match(QString::fromLatin1(all.left(end))).captured(1).toLongLong();
    }
    TReply reply;
    reply.Headers = all.left(end);
    reply.Body = all.mid(end + 4);
    reply.Status = all.mid(9, 3).toInt();
    return reply;
}

TReply Http(quint16 port, const QByteArray& method, const QByteArray& target, const QByteArray& body = {},
            const QByteArray& extraHeaders = "Content-Type: application/json\r\n")
{
    return Answer(*Send(port, Request(method, target, body, extraHeaders)));
}

QByteArray Rows(int n, const QString& badTracking = QString())
{
    QJsonArray rows;
    for (int i = 1; i <= n; ++i)
        rows.append(QJsonObject{{"Name", QStringLiteral("Name %1").arg(i)},
                                {"Street", "Street 1"},
                                {"City", "City"},
                                {"Tracking", i == n && !badTracking.isEmpty() ? badTracking
                                                                               : QStringLiteral("TRK%1").arg(i)}});
    return QJsonDocument(rows).toJson(QJsonDocument::Compact);
}

// A label of a bitmap picture (or of bytes that are none) beside a text.
void WritePictureLabel(const QString& path, bool readable)
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bitmap = TPlanPictureData::FromImage(image, TPictureKind::Bitmap).Bytes;
    if (!readable)
        bitmap[28] = 65;  // bits per pixel
    TLabelPlan plan;
    plan.NewLabel();
    plan.ReadPlan({"LabelSize 200,100", "Object Picture", "X2=80", "Y2=60", "Type=Bitmap",
                   "Graphic=" + QString::fromLatin1(bitmap.toHex().toUpper()), "End", "Object Text", "X1=90",
                   "X2=190", "Y2=40", "DataValue=Hello", "End"});
    TOpaqueDatasheetBlock datasheet;
    SaveLabelFile(path, plan, datasheet);
}

QByteArray PrintBody(const QByteArray& label, const QByteArray& printer, const QByteArray& rows)
{
    return "{\"label\":\"" + label + "\",\"printer\":\"" + printer + "\",\"rows\":" + rows + "}";
}

// A service on a free port over a labels folder holding shipping.blf and a
// link out of it; its own history file.
class ServeCli : public ::testing::Test {
protected:
    void Start(const QStringList& extra = {})
    {
        labels = dir.filePath(QStringLiteral("labels"));
        QDir().mkpath(labels);
        QFile::copy(testsupport::SourcePath(QStringLiteral("examples/shipping.blf")),
                    QDir(labels).filePath(QStringLiteral("shipping.blf")));
        QFile::copy(testsupport::SourcePath(QStringLiteral("examples/shipping.blf")),
                    dir.filePath(QStringLiteral("outside.blf")));
        QFile::link(dir.filePath(QStringLiteral("outside.blf")), QDir(labels).filePath(QStringLiteral("link.blf")));
        history = dir.filePath(QStringLiteral("history.sqlite"));
        testsupport::StartCli(service, QStringList{"serve", "--labels", labels, "--listen", "127.0.0.1:0",
                                                   "--history", history} + extra);
        ASSERT_TRUE(service.waitForStarted());
        const QRegularExpression serving(QStringLiteral("http://127\\.0\\.0\\.1:(\\d+)/"));
        QByteArray err;
        for (int i = 0; i < 200 && !serving.match(QString::fromUtf8(err)).hasMatch(); ++i) {
            service.waitForReadyRead(100);
            err += service.readAllStandardError();
        }
        port = quint16(serving.match(QString::fromUtf8(err)).captured(1).toUInt());
        ASSERT_NE(port, 0) << err.constData();
    }
    void TearDown() override
    {
        if (service.state() != QProcess::NotRunning) {
            service.kill();
            service.waitForFinished(5000);
        }
    }
    // The runs in the history with this result.
    int RunsWith(const char* result)
    {
        const auto list = testsupport::RunCli({"history", "--history", history, "--format", "csv"});
        return int(list.out.count(QByteArray(",").append(result).append(",")));
    }

    QTemporaryDir dir;
    QString labels, history;
    QProcess service;
    quint16 port = 0;
};

TEST_F(ServeCli, RefusesBadRequestsAndRecordsNoneAsDone)
{
    const QByteArray token = "0123456789abcdef-secret";
    ASSERT_TRUE(testsupport::WriteFile(dir.filePath(QStringLiteral("token")), token + "\n"));
    Start({"--token-file", dir.filePath(QStringLiteral("token")), "--max-body", "100000"});
    WritePictureLabel(QDir(labels).filePath(QStringLiteral("broken.blf")), false);
    const QByteArray json = "Content-Type: application/json\r\nAuthorization: Bearer " + token + "\r\n";
    const QByteArray csv = "Content-Type: text/csv\r\nAuthorization: Bearer " + token + "\r\n";
    const QByteArray good = Rows(2);
    QByteArray tenThousand = "[";
    for (int i = 0; i < 10000; ++i)
        tenThousand += i ? ",{}" : "{}";
    tenThousand += "]";
    const struct {
        const char* what;
        QByteArray target, body, headers;
        int status;
    } cases[] = {
        {"traversal", "/print", PrintBody("../shipping.blf", "pdf", good), json, 400},
        {"encoded traversal", "/print?label=%2e%2e/labels/shipping.blf&printer=pdf", "Name\r\nA\r\n", csv, 400},
        {"absolute path", "/print", PrintBody(QFile::encodeName(QDir(labels).filePath("shipping.blf")), "pdf", good),
         json, 400},
        {"link out of the folder", "/print", PrintBody("link.blf", "pdf", good), json, 404},
        {"no token", "/print", PrintBody("shipping.blf", "pdf", good), "Content-Type: application/json\r\n", 401},
        {"wrong token", "/health", {}, "Authorization: Bearer 0123456789abcdef-secreT\r\n", 401},
        {"body over the limit", "/print", PrintBody("shipping.blf", "pdf", Rows(2000)), json, 413},
        {"rows over the limit", "/print", PrintBody("shipping.blf", "pdf", tenThousand), json, 413},
        {"malformed JSON", "/print", "{\"label\": \"shipping.blf\", \"rows\": [", json, 400},
        {"malformed CSV", "/print?label=shipping.blf&printer=pdf", "Name,Street,City,Tracking\r\n\"A,S,C\r\n", csv,
         400},
        {"unknown label", "/print", PrintBody("nothere.blf", "pdf", good), json, 404},
        {"unknown printer", "/print", PrintBody("shipping.blf", "no such printer", good), json, 400},
        {"unknown column", "/print", PrintBody("shipping.blf", "pdf", "[{\"Other\":\"1\"}]"), json, 422},
        {"invalid code", "/print", PrintBody("shipping.blf", "pdf", Rows(3, QStringLiteral("TRK\u00e9"))), json, 422},
        {"a picture that cannot be read", "/print", "{\"label\":\"broken.blf\",\"printer\":\"pdf\"}", json, 422},
    };
    for (const auto& c : cases) {
        const TReply reply = Http(port, "POST", c.target, c.body, c.headers);
        EXPECT_EQ(reply.Status, c.status) << c.what << ": " << reply.Body.constData();
        EXPECT_TRUE(QJsonDocument::fromJson(reply.Body).object().contains("error")) << c.what;
    }
    // Refused on the head alone: the service answers before the body comes.
    const struct {
        const char* what;
        QByteArray head;
        int status;
    } heads[] = {
        {"a declared body over the limit", "Content-Length: 50000000\r\n", 413},
        {"a body of no declared length", "Transfer-Encoding: chunked\r\n", 411},
        {"two different lengths", "Content-Length: 10\r\nContent-Length: 20\r\n", 400},
    };
    for (const auto& h : heads) {
        const auto socket = Send(port, "POST /print HTTP/1.1\r\nHost: 127.0.0.1\r\n" + json + h.head + "\r\n{\"label\"");
        const TReply reply = Answer(*socket, 5000);
        EXPECT_EQ(reply.Status, h.status) << h.what << ": " << reply.Body.constData();
        EXPECT_TRUE(QJsonDocument::fromJson(reply.Body).object().contains("error")) << h.what;
    }
    EXPECT_EQ(Http(port, "GET", "/health", {}, json).Status, 200) << "the token opens the door";
    EXPECT_EQ(testsupport::RunCli({"serve", "--labels", labels, "--listen", "0.0.0.0:0", "--no-history"}).exitCode, 2)
        << "another address than the loopback needs a token";
    EXPECT_EQ(RunsWith("done"), 0);
    EXPECT_EQ(RunsWith("aborted"), 1) << "the invalid code, as it ended";
    EXPECT_GE(RunsWith("failed"), 2) << "the missing column and the picture";
}

TEST_F(ServeCli, PrintsRecordsOnceAndServesConcurrentClients)
{
    Start();
    const TReply reply = Http(port, "POST", "/print", PrintBody("shipping.blf", "pdf", Rows(10)));
    ASSERT_EQ(reply.Status, 200) << reply.Body.constData();
    const QString pdf = dir.filePath(QStringLiteral("run.pdf"));
    ASSERT_TRUE(testsupport::WriteFile(pdf, reply.Body));
    EXPECT_EQ(printtest::PdfPageCount(pdf), 2) << "10 labels, 6 a sheet";
    const QRegularExpression runHeader(QStringLiteral("X-Tagmora-Run: (\\d+)"));
    const QString id = runHeader.match(QString::fromLatin1(reply.Headers)).captured(1);
    ASSERT_FALSE(id.isEmpty()) << reply.Headers.constData();
    const QJsonObject run = QJsonDocument::fromJson(Http(port, "GET", "/runs/" + id.toLatin1()).Body).object();
    EXPECT_EQ(run.value("result").toString(), "done");
    EXPECT_EQ(run.value("painted").toInt(), 10);
    EXPECT_EQ(run.value("pages").toInt(), 2);
    EXPECT_EQ(RunsWith("done"), 1);

    // One kept-alive connection: each request is found after the body before it.
    QByteArray keptAlive = Request("POST", "/print", PrintBody("shipping.blf", "pdf", Rows(3)));
    keptAlive.replace("Connection: close\r\n", "");
    const auto connection = Send(port, keptAlive);
    EXPECT_EQ(Answer(*connection).Status, 200);
    connection->write(keptAlive);
    EXPECT_EQ(Answer(*connection).Status, 200) << "the second request on the connection";
    EXPECT_EQ(RunsWith("done"), 3);

    // 8 clients, 1,000 prints between them, every one answered and recorded.
    // Half print a label with a picture, which each run reads in a reader of
    // its own while the other runs draw. (The address sanitizer's allocator
    // of this toolchain is not safe across a fork from a process with other
    // threads: a reader can hang in malloc there, so those builds leave the
    // pictures out.)
#if defined(__SANITIZE_ADDRESS__)
    const bool pictures = false;
#else
    const bool pictures = true;
#endif
    WritePictureLabel(QDir(labels).filePath(QStringLiteral("picture.blf")), true);
    std::atomic<int> ok{0};
    std::mutex refusedLock;
    QByteArray refused;
    std::vector<std::thread> clients;
    for (int c = 0; c < 8; ++c)
        clients.emplace_back([&, c] {
            const QByteArray body = c % 2 || !pictures
                                        ? PrintBody("shipping.blf", "pdf", Rows(2))
                                        : QByteArray("{\"label\":\"picture.blf\",\"printer\":\"pdf\"}");
            for (int i = 0; i < 125; ++i) {
                const TReply reply = Http(port, "POST", "/print", body);
                if (reply.Status == 200) {
                    ++ok;
                } else {
                    const std::lock_guard<std::mutex> hold(refusedLock);
                    refused = QByteArray::number(reply.Status) + ' ' + reply.Body;
                }
            }
        });
    for (std::thread& t : clients)
        t.join();
    EXPECT_EQ(ok.load(), 1000) << refused.constData();
    EXPECT_EQ(RunsWith("done"), 1003);

    ::kill(pid_t(service.processId()), SIGTERM);
    ASSERT_TRUE(service.waitForFinished(10000));
    EXPECT_EQ(service.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(service.exitCode(), 0);
}

// Two workers, three runs taken at once. A printer that takes its job but
// reads nothing holds its own queue only: a PDF run goes by it, a fourth run
// is refused with 429, and on SIGTERM the runs still waiting for the printer
// are answered and recorded as not started while the run in hand finishes,
// and is recorded, though its client has gone.
TEST_F(ServeCli, QueuesRunsPerPrinterAndRecordsTheWaitingOnesAtStop)
{
    testsupport::RawPort stalled(0, true);
    ASSERT_TRUE(stalled.Listening());
    Start({"--workers", "2", "--max-runs", "3"});
    const QByteArray printer = "socket://127.0.0.1:" + QByteArray::number(stalled.Port);
    const auto first = Send(port, Request("POST", "/print", PrintBody("shipping.blf", printer, Rows(1000))));
    QThread::msleep(300);
    const auto second = Send(port, Request("POST", "/print", PrintBody("shipping.blf", printer, Rows(2))));
    EXPECT_EQ(Http(port, "POST", "/print", PrintBody("shipping.blf", "pdf", Rows(2))).Status, 200)
        << "a PDF run waits for no printer";
    const auto third = Send(port, Request("POST", "/print", PrintBody("shipping.blf", printer, Rows(2))));
    EXPECT_EQ(Http(port, "GET", "/health").Status, 200);
    const TReply busy = Http(port, "POST", "/print", PrintBody("shipping.blf", "pdf", Rows(2)));
    EXPECT_EQ(busy.Status, 429) << busy.Body.constData();
    EXPECT_TRUE(busy.Headers.contains("Retry-After")) << busy.Headers.constData();

    ::kill(pid_t(service.processId()), SIGTERM);
    for (QTcpSocket* waiting : {second.get(), third.get()}) {
        const TReply reply = Answer(*waiting, 10000);
        EXPECT_EQ(reply.Status, 503) << reply.Body.constData();
        EXPECT_GT(QJsonDocument::fromJson(reply.Body).object().value("run").toInt(), 0) << reply.Body.constData();
    }
    EXPECT_FALSE(first->bytesAvailable() || first->waitForReadyRead(200)) << "the first run is still printing";
    first->abort();
    stalled.Release();
    EXPECT_FALSE(stalled.Received(180000).isEmpty());
    ASSERT_TRUE(service.waitForFinished(60000));
    EXPECT_EQ(service.exitCode(), 0);
    EXPECT_EQ(RunsWith("done"), 2);
    EXPECT_EQ(RunsWith("not started"), 2);
    const auto list = testsupport::RunCli({"history", "--history", history, "--result", "done", "--printer",
                                           QString::fromLatin1(printer), "--format", "csv"});
    EXPECT_TRUE(list.out.contains(",1-1000,1000,")) << list.out.constData();
}

// The profile kept for a printer (here a network printer's raw port: 300
// dpi, darkness 12, moved 3 mm right) goes with a run from the service, from
// print and from reprint alike, which all send the same ZPL; --no-profile
// leaves it out.
TEST_F(ServeCli, AStoredPrinterProfileGoesWithEveryRunOnThePrinter)
{
    QTemporaryDir config;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    struct TRestore {
        QByteArray value;
        ~TRestore() { value.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", value); }
    } restore{oldConfig};
    uint16_t rawPort = 0;
    {
        const testsupport::RawPort free(0);
        rawPort = free.Port;
    }
    const QString printer = QStringLiteral("socket://127.0.0.1:%1").arg(rawPort);
    {
        QSettings settings(config.filePath(QStringLiteral("Tavix/Tagmora.ini")), QSettings::IniFormat);
        TPrinterProfile profile;
        profile.OffsetMm = QPointF(3, 0);
        profile.ZplSettings.Dpi = 300;
        profile.ZplSettings.Darkness = 12;
        StorePrinterProfile(settings, printer, profile);
    }
    Start();
    const QString csv = dir.filePath(QStringLiteral("rows.csv"));
    ASSERT_TRUE(testsupport::WriteFile(csv, "Name,Street,City,Tracking\r\nName 1,Street 1,City,TRK1\r\n"));
    const auto sent = [&](const std::function<void()>& print) {
        testsupport::RawPort port(rawPort);
        print();
        return port.Received(20000);
    };
    QString run;
    const QByteArray served = sent([&] {
        const TReply reply = Http(port, "POST", "/print", PrintBody("shipping.blf", printer.toLatin1(), Rows(1)));
        run = QString::number(QJsonDocument::fromJson(reply.Body).object().value("run").toInt());
        EXPECT_EQ(reply.Status, 200) << reply.Body.constData();
    });
    const QString label = QDir(labels).filePath(QStringLiteral("shipping.blf"));
    const QByteArray printed = sent([&] {
        EXPECT_EQ(testsupport::RunCli({"print", label, "--data", csv, "--printer", printer, "--no-history"}).exitCode, 0);
    });
    const QByteArray reprinted = sent([&] {
        EXPECT_EQ(testsupport::RunCli({"reprint", run, "--history", history}).exitCode, 0);
    });
    const QByteArray plain = sent([&] {
        EXPECT_EQ(testsupport::RunCli({"print", label, "--data", csv, "--printer", printer, "--no-profile",
                                       "--no-history"}).exitCode, 0);
    });
    EXPECT_TRUE(served.contains("~SD12") && served.contains("^PW2479")) << "300 dpi A4, darkness 12";
    EXPECT_EQ(printed, served);
    EXPECT_EQ(reprinted, served);
    EXPECT_FALSE(plain.contains("~SD") || plain.contains("^PW2479"));
    EXPECT_NE(sent([&] {
                  EXPECT_EQ(testsupport::RunCli({"print", label, "--data", csv, "--printer", printer, "--offset",
                                                 "0,0", "--no-history"}).exitCode, 0);
              }),
              served)
        << "the profile's offset moved the labels";
}

}  // namespace
