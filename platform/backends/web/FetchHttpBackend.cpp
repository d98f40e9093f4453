/*
 * Carries HTTP transfers over the browser's fetch, with C++ and the page sharing only a number for
 * each. start() launches an asynchronous function that leaves its outcome in a map entry and marks
 * it done; poll() copies finished entries into their responses and drops them, while cancel() and
 * the destructor abort what still runs. Most of the small readers expect the entry to exist, so
 * they must run before it is dropped.
 */
#include "platform/backends/web/FetchHttpBackend.h"

#include <emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

// The page side: one entry per transfer in globalThis.zqFetch, filled in when fetch settles.
// clang-format off
EM_JS(void, zq_fetch_start, (int id, const char* method, const char* url, const char* headers,
                             const std::uint8_t* body, int bodyLen, double timeout, double maxBytes,
                             int follow), {
  const all = (globalThis.zqFetch = globalThis.zqFetch || new Map());
  const m = UTF8ToString(method), u = UTF8ToString(url);
  const entry = { done: false, status: 0, headers: "", body: null, error: "" };
  all.set(id, entry);
  const ctl = new AbortController();
  entry.abort = () => ctl.abort();
  let timedOut = false;
  const timer = setTimeout(() => { timedOut = true; ctl.abort(); }, timeout * 1000);
  const h = new Headers();
  const lines = UTF8ToString(headers).split("\n");
  for (let i = 0; i + 1 < lines.length; i += 2) h.append(lines[i], lines[i + 1]);
  const init = { method: m, headers: h, signal: ctl.signal, redirect: follow ? "follow" : "manual",
                 credentials: "omit" };
  if (bodyLen > 0) init.body = HEAPU8.slice(body, body + bodyLen);
  const finish = (error) => {
    clearTimeout(timer);
    if (error) { entry.error = error; entry.status = 0; entry.headers = ""; entry.body = null; }
    entry.done = true;
  };
  (async () => {
    let res;
    try {
      // This settles once the headers are in, while the timer runs on until finish(), so the
      // timeout covers the body too. An error status such as 404 does not throw and is passed on
      // as an ordinary answer.
      res = await fetch(u, init);
    } catch (e) {
      // A timeout and a cancel abort through the same controller and raise the same kind of
      // exception, so the flags tell them apart. Both are checked before the second try, whose
      // signal would already be aborted.
      if (timedOut) return finish("Timeout was reached: no answer within " + timeout + " seconds");
      if (entry.cancelled) return finish("cancelled");
      // fetch tells a refused read from a failed connection only by trying again unread.
      let opaque = false;
      // Sending any other method twice could repeat its effect on the server, so those get the
      // plain connection message.
      if (m === "GET" || m === "HEAD") {
        try { opaque = (await fetch(u, { method: m, mode: "no-cors", credentials: "omit", signal: ctl.signal })).type === "opaque"; }
        catch (e2) {}
      }
      // The second try shares the first one's timer, which may have run out meanwhile.
      if (timedOut) return finish("Timeout was reached: no answer within " + timeout + " seconds");
      // An address that does not parse leaves the origin empty; an exception escaping here would
      // leave the entry never done.
      let origin = "";
      try { origin = new URL(u).origin; } catch (e3) {}
      return finish(opaque
        ? "the server at " + origin + " answered, but does not allow this page (" + location.origin +
          ") to read its answer (no Access-Control-Allow-Origin for it)"
        : "cannot reach " + origin + ": " + (e && e.message ? e.message : String(e)));
    }
    if (res.type === "opaqueredirect")
      return finish("the server answered with a redirect, which a " + m + " request does not follow");
    entry.status = res.status;
    let text = "";
    res.headers.forEach((v, k) => { text += k + "\n" + v + "\n"; });
    entry.headers = text;
    try {
      // Reading piece by piece lets the limit stop a long answer midway. With a limit of 1000,
      // pieces of 600 and 500 bytes reach 1100 and end the transfer, while exactly 1000 bytes
      // pass.
      const parts = [];
      let size = 0;
      if (res.body) {
        const reader = res.body.getReader();
        for (;;) {
          const { done, value } = await reader.read();
          if (done) break;
          size += value.length;
          if (size > maxBytes) {
            ctl.abort();
            return finish("the answer is larger than " + maxBytes + " bytes");
          }
          parts.push(value);
        }
      }
      // The pieces are joined in order: 600 and 300 bytes go to offsets 0 and 600. Without a body
      // this is an empty array.
      const all8 = new Uint8Array(size);
      let at = 0;
      for (const p of parts) { all8.set(p, at); at += p.length; }
      entry.body = all8;
      finish("");
    } catch (e) {
      // finish() also clears the status and headers already stored, so a broken answer never looks
      // like a partial success.
      finish(timedOut ? "Timeout was reached: the answer did not end within " + timeout + " seconds"
                      : "the answer broke off: " + (e && e.message ? e.message : String(e)));
    }
  })();
});
// An unknown number reads as not done, the same as a running transfer.
EM_JS(int, zq_fetch_done, (int id), {
  const e = globalThis.zqFetch && globalThis.zqFetch.get(id);
  return e && e.done ? 1 : 0;
});
EM_JS(int, zq_fetch_status, (int id), { return globalThis.zqFetch.get(id).status; });
EM_JS(int, zq_fetch_text_len, (int id, int which), {
  const e = globalThis.zqFetch.get(id);
  return lengthBytesUTF8(which ? e.error : e.headers);
});
EM_JS(void, zq_fetch_text, (int id, int which, char* out, int size), {
  const e = globalThis.zqFetch.get(id);
  stringToUTF8(which ? e.error : e.headers, out, size);
});
EM_JS(int, zq_fetch_body_len, (int id), {
  const e = globalThis.zqFetch.get(id);
  return e.body ? e.body.length : 0;
});
EM_JS(void, zq_fetch_body, (int id, std::uint8_t* out), {
  const e = globalThis.zqFetch.get(id);
  if (e.body) HEAPU8.set(e.body, out);
});
// The cancelled mark must be set before the abort, so that the failure handler finds it. The
// running function keeps its own reference to the entry, and what it writes after the deletion is
// not read.
EM_JS(void, zq_fetch_drop, (int id, int abort), {
  const all = globalThis.zqFetch;
  const e = all && all.get(id);
  if (!e) return;
  if (abort && !e.done) { e.cancelled = true; e.abort(); }
  all.delete(id);
});
// clang-format on

namespace zq {

namespace {

// Fetches the error text when which is nonzero, else the headers. The length leaves out the
// closing zero that stringToUTF8 writes, so a text of 3 bytes needs a buffer of 4, trimmed back to
// 3 afterwards.
std::string textOf(int id, int which)
{
    const int n = zq_fetch_text_len(id, which);
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    zq_fetch_text(id, which, s.data(), n + 1);
    s.resize(static_cast<std::size_t>(n));
    return s;
}

} // namespace

FetchHttpBackend::~FetchHttpBackend()
{
    for (auto& [id, t] : transfers_)
        zq_fetch_drop(id, 1);
}

void FetchHttpBackend::start(const std::shared_ptr<HttpTransfer>& t)
{
    const HttpRequest& r = t->request;
    // Headers as name and value lines; a line break in either would smuggle in another header.
    std::string headers;
    for (const auto& [k, v] : r.headers) {
        if ((k + v).find_first_of("\r\n") != std::string::npos || k.find(':') != std::string::npos) {
            // The transfer ends here before it takes a number, so poll() never meets it.
            t->response.error = "a header holds a line break or its name a colon";
            t->done = true;
            return;
        }
        headers += k + "\n" + v + "\n";
    }
    if (!r.user.empty() || !r.password.empty())
        headers += "Authorization\n" + basicAuthorization(r.user, r.password) + "\n";
    const bool follow = r.followRedirects && (r.method == "GET" || r.method == "HEAD");
    // fetch throws when a GET or HEAD has a body, so theirs is left out.
    const std::string& body = r.method == "GET" || r.method == "HEAD" ? std::string() : r.body;
    const int id = nextId_++;
    transfers_[id] = t;
    // The page copies the strings and the body before its first wait, so these locals may end when
    // start() returns.
    zq_fetch_start(id, r.method.c_str(), r.url.c_str(), headers.c_str(),
                   reinterpret_cast<const std::uint8_t*>(body.data()), static_cast<int>(body.size()), r.totalTimeout,
                   static_cast<double>(r.maxBodyBytes), follow ? 1 : 0);
}

void FetchHttpBackend::poll()
{
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        const int id = it->first;
        if (!zq_fetch_done(id)) {
            ++it;
            continue;
        }
        HttpTransfer& t = *it->second;
        HttpResponse& res = t.response;
        // The error is read first: when there is one, the status, headers and body of the response
        // are left untouched.
        res.error = textOf(id, 1);
        if (res.error.empty()) {
            res.status = zq_fetch_status(id);
            const std::string h = textOf(id, 0);
            std::size_t at = 0;
            // For "etag\nx\n" the name ends at 4 and the value at 6, and the next round starts at
            // 7, the end. A missing line break in either place ends the loop.
            while (at < h.size()) {
                const std::size_t nameEnd = h.find('\n', at);
                const std::size_t valueEnd = nameEnd == std::string::npos ? nameEnd : h.find('\n', nameEnd + 1);
                if (valueEnd == std::string::npos)
                    break;
                res.headers.emplace_back(h.substr(at, nameEnd - at), h.substr(nameEnd + 1, valueEnd - nameEnd - 1));
                at = valueEnd + 1;
            }
            res.body.resize(static_cast<std::size_t>(zq_fetch_body_len(id)));
            if (!res.body.empty())
                zq_fetch_body(id, reinterpret_cast<std::uint8_t*>(res.body.data()));
        }
        // Set only after the response is filled, so a transfer marked done has its whole result.
        t.done = true;
        zq_fetch_drop(id, 0);
        it = transfers_.erase(it);
    }
}

void FetchHttpBackend::cancel(const std::shared_ptr<HttpTransfer>& t)
{
    // The map is keyed by number, so the transfer is searched for by pointer; one that already
    // finished is not found and nothing happens.
    for (auto it = transfers_.begin(); it != transfers_.end(); ++it)
        if (it->second == t) {
            zq_fetch_drop(it->first, 1);
            transfers_.erase(it);
            return;
        }
}

} // namespace zq
