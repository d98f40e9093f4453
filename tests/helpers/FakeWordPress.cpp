/*
 * Plays the media upload endpoint of a WordPress site on a local port, so that upload code can be
 * run against it over real HTTP. A request is first judged by its Authorization header, then by
 * its form, multipart or raw body, and last by its file name and leading bytes. Each one is
 * recorded with the status it got, refused or not, and uploads() hands out a copy of the records.
 * Requests are served on other threads than the test's, so the records are shared under a mutex.
 */
#include "tests/helpers/FakeWordPress.h"

#include "platform/services/HttpClient.h"

#include <httplib.h>

#include <chrono>

namespace zq::test {

namespace {

// Goes by the first bytes alone, whatever the file name or Content-Type says.
bool isPicture(const std::string& bytes)
{
    static const std::string png = "\x89PNG\r\n\x1a\n", jpeg = "\xFF\xD8\xFF", gif = "GIF8";
    return bytes.starts_with(png) || bytes.starts_with(jpeg) || bytes.starts_with(gif);
}

// A dot needs something on both sides: "a.png" passes, ".png" and "a." do not.
bool hasExtension(const std::string& name)
{
    const auto dot = name.rfind('.');
    return dot != std::string::npos && dot > 0 && dot + 1 < name.size();
}

// Sets the status in the record as well as in the reply. The record's status being no longer 0 is
// what keeps the handler's end from answering 201.
void refuse(httplib::Response& rs, FakeWordPress::Upload& u, int status, std::string code, const std::string& message)
{
    u.status = status;
    u.code = code;
    rs.status = status;
    rs.set_content("{\"code\":\"" + code + "\",\"message\":\"" + message + "\",\"data\":{\"status\":" +
                       std::to_string(status) + "}}",
                   "application/json");
}

} // namespace

FakeWordPress::FakeWordPress(std::string user, std::string password)
    : user_(std::move(user)), password_(std::move(password)), server_(std::make_unique<httplib::Server>())
{
    server_->Post("/wp-json/wp/v2/media", [this](const httplib::Request& rq, httplib::Response& rs) {
        Upload u;
        u.contentType = rq.get_header_value("Content-Type");
        u.authorization = rq.get_header_value("Authorization");
        const bool uploader = u.authorization == basicAuthorization(user_, password_);
        // Without the test for an empty name, credentials with no name and no password would pass
        // as a viewer before one is added.
        const bool viewer = !viewer_.empty() && u.authorization == basicAuthorization(viewer_, viewerPassword_);
        if (!uploader && !viewer && echoCredentials) {
            refuse(rs, u, 401, "incorrect_password",
                   "<strong>Error:</strong> The password you entered for the username <strong>" + user_ +
                       "</strong> is incorrect. Authorization: " + u.authorization);
        } else if (!uploader && !viewer) {
            refuse(rs, u, 401, "rest_cannot_create", "Sorry, you are not allowed to create posts as this user.");
        } else if (viewer) {
            refuse(rs, u, 403, "rest_cannot_create", "Sorry, you are not allowed to upload media on this site.");
        } else if (rq.is_multipart_form_data()) {
            if (!rq.has_file("file")) {
                refuse(rs, u, 500, "rest_upload_unknown_error", "Specified file failed upload test.");
            } else {
                const auto f = rq.get_file_value("file");
                u.fileName = f.filename;
                // Stored before the checks, so a refused picture can still be looked at in
                // uploads().
                u.picture = f.content;
                if (rq.has_file("title"))
                    u.title = rq.get_file_value("title").content;
                if (rq.has_file("caption"))
                    u.caption = rq.get_file_value("caption").content;
                if (!hasExtension(f.filename) || !isPicture(f.content))
                    refuse(rs, u, 500, "rest_upload_sideload_error", "Sorry, you are not allowed to upload this file type.");
            }
        } else {
            const std::string disposition = rq.get_header_value("Content-Disposition");
            const auto at = disposition.find("filename=");
            if (disposition.empty()) {
                refuse(rs, u, 400, "rest_upload_no_content_disposition", "No Content-Disposition supplied.");
            } else if (at == std::string::npos || at + 9 >= disposition.size()) {
                // The 9 is the length of "filename=": from "attachment; filename=a.png" the rest
                // of the header, a.png, is the name. Nothing after the sign is refused.
                refuse(rs, u, 400, "rest_upload_invalid_disposition", "Invalid Content-Disposition supplied.");
            } else {
                u.fileName = disposition.substr(at + 9);
                u.picture = rq.body;
                if (!hasExtension(u.fileName) || !isPicture(rq.body))
                    refuse(rs, u, 500, "rest_upload_sideload_error", "Sorry, you are not allowed to upload this file type.");
            }
        }
        // Held from the count to the push, so two uploads at once cannot get the same id. Refused
        // uploads count too: after one refusal the first success gets 101.
        std::lock_guard lock(mutex_);
        if (u.status == 0) {
            u.status = 201;
            const std::string id = std::to_string(uploads_.size() + 100);
            rs.status = 201;
            rs.set_header("Location", base() + "wp-json/wp/v2/media/" + id);
            rs.set_header("X-WP-Upload-Attachment-ID", id);
            rs.set_content("{\"id\":" + id + "}", "application/json");
        }
        uploads_.push_back(std::move(u));
    });
    // Any free port will do, so several sites can run side by side; base() tells which it is.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("the test site cannot bind a port");
    // Listening blocks, hence the thread. The wait below lets a caller send a request as soon as
    // the constructor returns.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeWordPress::~FakeWordPress()
{
    // The thread uses server_, so it has to be stopped and joined before the members are
    // destroyed.
    server_->stop();
    if (thread_.joinable())
        thread_.join();
}

std::string FakeWordPress::base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

// Written without the lock, so call it before the first request is sent.
void FakeWordPress::addViewer(std::string user, std::string password)
{
    viewer_ = std::move(user);
    viewerPassword_ = std::move(password);
}

std::vector<FakeWordPress::Upload> FakeWordPress::uploads() const
{
    std::lock_guard lock(mutex_);
    return uploads_;
}

} // namespace zq::test
