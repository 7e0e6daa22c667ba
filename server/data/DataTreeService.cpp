/*
 * Reads and writes JSON values inside one stored document per player. Get and Set both start with
 * Resolve, which parses the path, applies the access rule and names the document. Get then parses
 * the stored text and walks down to the member; Set normalizes the new value first, then parses,
 * changes and serializes the whole document inside the store's update callback. The first two path
 * segments choose the document, so walks inside it start at segment index 2.
 */
#include "server/data/DataTreeService.h"

#include "engine/json/Parse.h"
#include "server/base/LogLine.h"
#include "server/data/DataAccessRule.h"

namespace server {
namespace {

using engine::json::Member;
using engine::json::Value;

// The path is kept whole, so its first two segments repeat what rootKey says.
struct Target {
    DataPath path;
    std::string rootKey;  // "UserData/{id}"
};

Result<Target> Resolve(const Account& caller, const std::string& text) {
    Result<DataPath> path = DataPath::Parse(text);
    if (!path) return path.GetStatus();
    if (!DataAccessRule::Allows(caller, path.Value())) {
        return Status(StatusCode::PermissionDenied, "permission denied at " + text);
    }
    Target target{std::move(path).Value(), {}};
    // Indexing segment 1 relies on the access rule having refused paths of fewer than two
    // segments.
    target.rootKey = std::string(DataAccessRule::kUserDataKey) + "/" + target.path.Segments()[1];
    return target;
}

// Drops null members and empty objects, checking keys and depth; answers null when nothing is left.
Result<Value> Normalize(const Value& value, std::size_t depth) {
    // The count starts at the path's own depth, so path and value share the limit: under a
    // 30-segment path, {"a":{"b":1}} reaches 32 and passes, and one more level fails. It also
    // bounds the recursion.
    if (depth > DataPath::kMaxDepth) return Status(StatusCode::InvalidArgument, "the value nests deeper than 32 levels");
    if (value.IsArray()) {
        Value array = Value::MakeArray();
        for (const Value& element : value.Elements()) {
            Result<Value> normalized = Normalize(element, depth + 1);
            if (!normalized) return normalized;
            // Nulls stay in arrays, since dropping one would shift the elements after it; an empty
            // object inside an array becomes null.
            array.Push(std::move(normalized).Value());
        }
        return array;
    }
    if (!value.IsObject()) return value;
    std::vector<Member> members;
    for (const Member& member : value.Members()) {
        if (!DataPath::IsValidKey(member.key)) {
            return Status(StatusCode::InvalidArgument,
                          "keys must be 1-128 bytes without . # $ [ ] / or control characters");
        }
        Result<Value> normalized = Normalize(member.value, depth + 1);
        if (!normalized) return normalized;
        // Emptiness travels upward: in {"a":{"b":null}} the inner object loses b and becomes null,
        // so a is dropped and the whole value is null.
        if (!normalized.Value().IsNull()) members.push_back({member.key, std::move(normalized).Value()});
    }
    if (members.empty()) return Value();
    return Value::FromMembers(std::move(members));
}

// Writes `value` at segments[from..] below `node` (null removes), pruning emptied objects.
void Place(Value& node, const std::vector<std::string>& segments, std::size_t from, Value value) {
    if (from == segments.size()) {
        node = std::move(value);
        return;
    }
    // A scalar or array in the way gives place to an object when writing; when removing, there is
    // nothing below it to remove, so it stays.
    if (!node.IsObject()) {
        if (value.IsNull()) return;
        node = Value::MakeObject();
    }
    Value* child = node.Find(segments[from]);
    if (!child) {
        if (value.IsNull()) return;
        child = &node.Set(segments[from], Value());
    }
    Place(*child, segments, from + 1, std::move(value));
    // Pruning happens as the recursion returns. Removing a/b from {"a":{"b":1}} drops b, turns the
    // emptied a into null, drops a, and leaves the root null.
    if (child->IsNull()) node.Remove(segments[from]);
    if (node.Empty()) node = Value();
}

// The result points into `node`, which must outlive it; nullptr means a member on the way is
// missing.
const Value* Descend(const Value& node, const std::vector<std::string>& segments, std::size_t from) {
    const Value* current = &node;
    for (std::size_t i = from; i < segments.size(); ++i) {
        current = current->Find(segments[i]);
        if (!current) return nullptr;
    }
    return current;
}

Result<Value> ParseStored(const std::string& rootKey, const std::string& text) {
    engine::json::ParseResult parsed = engine::json::Parse(text);
    if (!parsed) {
        // Logs the node's key and the parse error, not the stored text, which is player data.
        LogLine("data.corrupt_node").Add("node", rootKey).Add("error", parsed.error.Describe()).Error();
        return Status(StatusCode::DataLoss, "the stored node is unreadable");
    }
    return std::move(parsed.value);
}

}  // namespace

Result<std::optional<Value>> DataTreeService::Get(const Account& caller, const std::string& path) {
    Result<Target> target = Resolve(caller, path);
    if (!target) return target.GetStatus();
    Result<std::optional<std::string>> stored = mStore.Read(target.Value().rootKey);
    if (!stored) return stored.GetStatus();
    if (!stored.Value()) return std::optional<Value>();
    Result<Value> root = ParseStored(target.Value().rootKey, *stored.Value());
    if (!root) return root.GetStatus();
    const Value* found = Descend(root.Value(), target.Value().path.Segments(), 2);
    if (!found || found->IsNull()) return std::optional<Value>();
    // Copies the value, because `found` points into the local `root`.
    return std::optional<Value>(*found);
}

Status DataTreeService::Set(const Account& caller, const std::string& path, const Value& value) {
    Result<Target> target = Resolve(caller, path);
    if (!target) return target.GetStatus();
    // Runs before the store is touched, so a refused value never starts an update.
    Result<Value> normalized = Normalize(value, target.Value().path.Depth());
    if (!normalized) return normalized.GetStatus();
    const std::string& rootKey = target.Value().rootKey;
    const std::vector<std::string>& segments = target.Value().path.Segments();
    return mStore.Update(rootKey, caller.uid, [&](std::optional<std::string>& node) {
        Value root;
        if (node) {
            Result<Value> stored = ParseStored(rootKey, *node);
            // An unreadable node is replaced only by a write of the whole node.
            if (!stored && segments.size() > 2) return stored.GetStatus();
            // For a write of the whole node, an unreadable document leaves `root` null and the new
            // value takes its place.
            if (stored) root = std::move(stored).Value();
        }
        Place(root, segments, 2, normalized.Value());
        if (root.IsNull()) {
            // An absent text stands for a removed node, so an emptied document is not stored as
            // null.
            node.reset();
            return Status::Ok();
        }
        std::string text = root.Dump();
        // Measures the whole document after the change, so a small write can be refused on a
        // nearly full node; `node` is assigned only once the size passes.
        if (text.size() > kMaxNodeBytes) {
            return Status(StatusCode::InvalidArgument, "a player's node may hold at most 131072 bytes of JSON");
        }
        node = std::move(text);
        return Status::Ok();
    });
}

}  // namespace server
