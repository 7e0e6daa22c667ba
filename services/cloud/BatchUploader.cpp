/*
 * Collects items from any thread in a bounded queue and sends them in batches, one request at a
 * time, from the SDK thread. Add decides under the mutex whether to upload now, arm the flush
 * timer or just wait; the timer, Flush and the shutdown hook all lead to Upload. Upload moves a
 * batch out of the queue and into the reply callback, which logs, drops or requeues it. A call to
 * Upload during a request only sets a flag that the callback reads.
 */
#include "services/cloud/BatchUploader.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/Writer.h"
#include "services/cloud/BackendConnection.h"

namespace services::cloud {
namespace {

using engine::json::Value;

// Status 0 means no reply arrived. A 503 is retried, but a 400 is not, nor is a 200 whose body was
// not JSON, since the backend may already have taken those items.
bool IsWorthRetrying(const BackendReply& reply) {
    return reply.httpStatus == 0 || reply.httpStatus == 429 || reply.httpStatus >= 500;
}

// A note without an index is logged as item -1. For trimmed items the text comes from the last
// member that is not "index".
void LogNotes(const std::string& tag, const Value& reply) {
    if (const Value* rejected = reply.Find("rejected")) {
        for (const Value& note : rejected->Elements()) {
            const Value* index = note.Find("index");
            const Value* reason = note.Find("reason");
            engine::Log::Warning(tag + ">>refused item " + std::to_string(index ? index->AsInt64() : -1) + ": " +
                                 (reason ? reason->AsString() : std::string()));
        }
    }
    if (const Value* trimmed = reply.Find("trimmed")) {
        for (const Value& note : trimmed->Elements()) {
            const Value* index = note.Find("index");
            std::string what;
            for (const engine::json::Member& member : note.Members()) {
                if (member.key != "index") what = member.value.AsString();
            }
            engine::Log::Warning(tag + ">>trimmed item " + std::to_string(index ? index->AsInt64() : -1) + ": " + what);
        }
    }
}

}  // namespace

BatchUploader::BatchUploader(BackendConnection& connection, Settings settings)
    : mConnection(connection), mSettings(std::move(settings)) {
    // Keeps a full batch within one upload and turns 0 or less into 1, so each Add uploads.
    // maxPerUpload must be at least 1 for the clamp to be valid.
    mSettings.batchSize = std::clamp(mSettings.batchSize, 1, mSettings.maxPerUpload);
    // The hook, like the posted jobs, captures this, so the uploader must still exist when the
    // connection stops.
    mConnection.AddShutdownHook([this] { Upload(); });
}

void BatchUploader::Add(std::string userId, Value item, bool urgent) {
    // Measured before locking, as dumping can be slow, and stored with the item so Upload need not
    // serialise it again to add up sizes.
    const std::size_t bytes = engine::json::Dump(item).size();
    if (bytes > kMaxUploadBytes) {
        engine::Log::Warning(mSettings.tag + ">>dropped an item of " + std::to_string(bytes) +
                             " bytes: over the upload size");
        return;
    }
    bool uploadNow = urgent;
    bool armTimer = false;
    {
        std::lock_guard lock(mMutex);
        if (mQueue.size() >= mSettings.maxQueued) {
            mQueue.pop_front();
            // One warning covers a whole overflow; Upload resets the flag once it has emptied the
            // queue.
            if (!mOverflowReported) {
                engine::Log::Warning(mSettings.tag + ">>more than " + std::to_string(mSettings.maxQueued) +
                                     " items wait for the backend; dropping the oldest");
                mOverflowReported = true;
            }
        }
        mQueue.push_back({std::move(userId), std::move(item), bytes});
        if (mQueue.size() >= static_cast<std::size_t>(mSettings.batchSize)) uploadNow = true;
        // The flag is set under the same lock as the test, so two threads adding together cannot
        // both arm a timer.
        if (!uploadNow && !mTimerArmed) {
            mTimerArmed = true;
            armTimer = true;
        }
    }
    if (uploadNow) {
        mConnection.Post([this] { Upload(); });
    } else if (armTimer) {
        mConnection.PostAfter(mSettings.flushSeconds, [this] {
            {
                std::lock_guard lock(mMutex);
                // Cleared before uploading, so an item added from now on arms a timer of its own.
                mTimerArmed = false;
            }
            Upload();
        });
    }
}

void BatchUploader::Flush() {
    mConnection.Post([this] { Upload(); });
}

void BatchUploader::Upload() {
    if (mUploading) {
        mUploadAgain = true;
        return;
    }
    std::vector<Item> batch;
    {
        std::lock_guard lock(mMutex);
        std::size_t bytes = 0;
        while (!mQueue.empty() && batch.size() < static_cast<std::size_t>(mSettings.maxPerUpload)) {
            Item& next = mQueue.front();
            // The first item is always taken, so the loop makes progress. Items of 120,000 and
            // 100,000 bytes exceed the limit of 204,800 together, so the second waits for another
            // upload. A change of user also ends the batch, because the body carries a single
            // userId.
            if (!batch.empty() && (next.userId != batch.front().userId || bytes + next.bytes > kMaxUploadBytes)) break;
            bytes += next.bytes;
            batch.push_back(std::move(next));
            mQueue.pop_front();
        }
        if (mQueue.empty()) mOverflowReported = false;
    }
    if (batch.empty()) return;

    Value items = Value::MakeArray();
    for (const Item& item : batch) items.Push(item.value);
    Value body = Value::MakeObject();
    if (!batch.front().userId.empty()) body.Set("userId", batch.front().userId);
    body.Set(mSettings.listKey, std::move(items));
    mUploading = true;
    mConnection.PostJson(mSettings.path, body, {}, [this, batch = std::move(batch)](const BackendReply& reply) mutable {
        mUploading = false;
        // Read and cleared before Upload is called again, which may send a new request and needs
        // the flag for calls arriving during that one.
        const bool again = mUploadAgain;
        mUploadAgain = false;
        if (reply.ok) {
            LogNotes(mSettings.tag, reply.json);
            bool more = again;
            {
                std::lock_guard lock(mMutex);
                more = more || mQueue.size() >= static_cast<std::size_t>(mSettings.batchSize);
            }
            if (more) Upload();
            return;
        }
        // Cancellation is tested separately because its status is 0, which would otherwise count
        // as worth retrying.
        if (reply.IsCancelled() || !IsWorthRetrying(reply)) {
            engine::Log::Error(mSettings.tag + ">>dropped " + std::to_string(batch.size()) +
                               " items the backend did not take: " + reply.error.ToString());
            return;
        }
        engine::Log::Warning(mSettings.tag + ">>upload failed, kept for the next one: " + reply.error.ToString());
        std::lock_guard lock(mMutex);
        // Walking backwards restores the order: with A, B, C returning ahead of D, pushing C, B, A
        // gives A, B, C, D. If newer items have filled the queue, the oldest of the batch are the
        // ones left out.
        for (auto item = batch.rbegin(); item != batch.rend(); ++item) {
            if (mQueue.size() >= mSettings.maxQueued) break;
            mQueue.push_front(std::move(*item));
        }
    });
}

}  // namespace services::cloud
