/*
 * Fetches http and https addresses on a network thread of its own and hands each result back on
 * the main loop. A request is checked and its time-out set on the main thread, then the transfer
 * is started on the network thread, whose reply is turned into a result and posted back. The two
 * threads share one pending record per request, with each field used from one side only. Reply and
 * time-out race, and whichever reaches the main loop first completes the request.
 */
#include "platform/host/QtHttp.h"

#include "platform/host/HandOver.h"

#include <algorithm>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QUrl>

namespace tamsel::host {

using platform::HttpFailure;
using platform::HttpResult;

namespace {

// One request. `done` and `completion` belong to the main thread, `reply` and `abortedAs` to
// the network thread.
struct HttpPending {
    std::function<void(HttpResult)> completion;
    bool done = false;
    std::shared_ptr<platform::WorkItem> timeout;
    // Becomes null by itself if the reply is destroyed, so a late abort finds nothing to act on.
    QPointer<QNetworkReply> reply;
    HttpFailure abortedAs = HttpFailure::none;
};

HttpFailure failureOf(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::TemporaryNetworkFailureError: return HttpFailure::cannotConnect;
        case QNetworkReply::RemoteHostClosedError: return HttpFailure::connectionLost;
        case QNetworkReply::TimeoutError: return HttpFailure::timedOut;
        case QNetworkReply::ProtocolUnknownError: return HttpFailure::unsupportedURL;
        case QNetworkReply::ProtocolFailure: return HttpFailure::notHttp;
        default: return HttpFailure::other;
    }
}

HttpResult resultOf(QNetworkReply& reply, const HttpPending& pending, size_t maxBytes) {
    HttpResult result;
    // Checked before the status: an aborted reply may already have received its headers, and would
    // otherwise pass as an answer with a cut-off body.
    if (pending.abortedAs != HttpFailure::none) {
        result.failure = pending.abortedAs;
        result.message = pending.abortedAs == HttpFailure::tooLarge ? "body too large" : "aborted";
        return result;
    }
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Any HTTP status counts as an answer, even where Qt reports an error: a 404 comes back as
    // status 404 with its body and no failure.
    if (status.isValid()) {
        const QByteArray body = reply.readAll();
        if (static_cast<size_t>(body.size()) > maxBytes) {
            result.failure = HttpFailure::tooLarge;
            result.message = "body too large";
            return result;
        }
        result.status = status.toInt();
        result.body.assign(body.constData(), static_cast<size_t>(body.size()));
        return result;
    }
    // No status and no error means that something answered, but not in HTTP.
    result.failure = reply.error() == QNetworkReply::NoError ? HttpFailure::notHttp : failureOf(reply.error());
    result.message = reply.errorString().toStdString();
    return result;
}

}  // namespace

// The thread and the access manager that lives on it.
struct QtHttp::Network {
    QThread thread;
    QObject* context = nullptr;  // lives on `thread`; owns the manager
    QNetworkAccessManager* manager = nullptr;
    HandOver handOver;

    Network() {
        // The context has no parent, since an object with one cannot be moved to another thread.
        // It is deleted when the thread finishes, taking the manager with it.
        context = new QObject;
        context->moveToThread(&thread);
        handOver.moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, context, &QObject::deleteLater);
        thread.start();
    }
    ~Network() {
        // Waiting here lets work in progress end before the members go, which is why that work may
        // use a plain pointer to this object.
        thread.quit();
        thread.wait();
    }

    // Runs `work` on the network thread.
    void run(std::function<void()> work) { handOver.post(std::move(work)); }
};

QtHttp::QtHttp(platform::RunLoop& mainLoop) : main_(mainLoop), network_(std::make_shared<Network>()) {}

QtHttp::~QtHttp() = default;

void QtHttp::get(platform::HttpRequest request, std::function<void(HttpResult)> completion) {
    auto pending = std::make_shared<HttpPending>();
    pending->completion = std::move(completion);
    platform::RunLoop* main = &main_;
    const auto finish = [pending](HttpResult result) {
        // Reply and time-out both end here on the main thread; the second finds the request done
        // and is dropped, so the completion runs once.
        if (pending->done) return;
        pending->done = true;
        // The time-out item holds the request: drop it, or the two keep each other.
        if (auto timeout = std::move(pending->timeout)) timeout->cancel();
        auto completion = std::move(pending->completion);
        completion(std::move(result));
    };

    const QUrl url(QString::fromStdString(request.url), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty()) {
        HttpResult result;
        result.failure = HttpFailure::unsupportedURL;
        result.message = "not an http or https address";
        // Even this early failure goes through the main loop, like a reply's result.
        main->post([finish, result] { finish(result); });
        return;
    }

    std::weak_ptr<Network> weakNetwork = network_;
    // The weak pointer lets the time-out outlive this object: with the network gone there is
    // nothing to abort, but the caller still gets its answer.
    pending->timeout = main->postAfter(request.timeout, [finish, pending, weakNetwork] {
        if (pending->done) return;
        if (auto network = weakNetwork.lock())
            network->run([pending] {
                if (!pending->reply) return;
                // Set before the abort, which emits finished at once and so reads this reason.
                pending->abortedAs = HttpFailure::timedOut;
                pending->reply->abort();
            });
        HttpResult result;
        result.failure = HttpFailure::timedOut;
        result.message = "timed out";
        finish(result);
    });

    Network* network = network_.get();
    network->run([network, main, finish, pending, request = std::move(request), url] {
        // Made here on first use, because a child must be created on its parent's thread.
        if (!network->manager) network->manager = new QNetworkAccessManager(network->context);
        QNetworkRequest asked(url);
        for (const auto& [name, value] : request.headers)
            asked.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
        asked.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        asked.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        QNetworkReply* reply = network->manager->get(asked);
        pending->reply = reply;
        const size_t maxBytes = request.maxBodyBytes;
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [pending, maxBytes](qint64 received, qint64 total) {
            // The total is -1 while the length is unknown, so the larger number decides. With a
            // limit of 1000, an announced 5000 stops the transfer at its first bytes; without a
            // length it stops once more than 1000 have arrived.
            if (static_cast<size_t>(std::max(received, total)) <= maxBytes || !pending->reply) return;
            pending->abortedAs = HttpFailure::tooLarge;
            pending->reply->abort();
        });
        QObject::connect(reply, &QNetworkReply::finished, reply, [main, finish, pending, reply, maxBytes] {
            HttpResult result = resultOf(*reply, *pending, maxBytes);
            pending->reply = nullptr;
            // Deleted later because the reply is still emitting this signal.
            reply->deleteLater();
            main->post([finish, result = std::move(result)] { finish(result); });
        });
    });
}

}  // namespace tamsel::host
