// lugora_cdn_server: serves a content-delivery folder (by default content/cdn) over HTTP on
// 127.0.0.1, so that the SDK can be pointed at a real web host with --cdn.
//   lugora_cdn_server [--root DIR] [--port N]     (port 0 picks a free one)
#include <httplib.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// A signal handler receives nothing but the signal number, so the server in main is reached
// through this pointer. It is null except while that server is bound and alive.
httplib::Server* running = nullptr;

void Stop(int) {
    if (running != nullptr) {
        running->stop();
    }
}

// Returns the exit code so that main can write return Usage(...). The message is used only during
// the call, so the text of a temporary string will do.
int Usage(const char* message) {
    std::fprintf(stderr,
                 "lugora_cdn_server: %s\nusage: lugora_cdn_server [--root DIR] [--port N]\n",
                 message);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root = "content/cdn";
    int port = 8765;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Each option takes a value, so a lone last argument is reported as such before its name
        // is looked at.
        if (i + 1 >= argc) {
            return Usage(("missing value after " + option).c_str());
        }
        const std::string value = argv[++i];
        if (option == "--root") {
            root = value;
        } else if (option == "--port") {
            try {
                size_t used = 0;
                port = std::stoi(value, &used);
                // std::stoi stops at the first character that is no digit: "80x" gives 80 with 2
                // of 3 characters used, and is refused here. Text without a number, or one too
                // large for int, throws instead.
                if (used != value.size() || port < 0 || port > 65535) {
                    return Usage("--port takes a number from 0 to 65535");
                }
            } catch (const std::exception&) {
                return Usage("--port takes a number from 0 to 65535");
            }
        } else {
            return Usage(("unknown option " + option).c_str());
        }
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        return Usage(("folder \"" + root + "\" does not exist").c_str());
    }

    httplib::Server server;
    // The mount point refuses paths that climb out of the folder.
    if (!server.set_mount_point("/", root)) {
        return Usage(("cannot serve \"" + root + "\"").c_str());
    }
    server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
        std::printf("%d %s %s\n", response.status, request.method.c_str(), request.path.c_str());
        std::fflush(stdout);
    });
    // Both ways end in one number: the port really bound, or -1 on failure.
    const int bound = port == 0 ? server.bind_to_any_port("127.0.0.1")
                                : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound < 0) {
        return Usage(("cannot listen on 127.0.0.1:" + std::to_string(port)).c_str());
    }
    running = &server;
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    // Printed and flushed before the call that blocks, so that whoever started the server can read
    // the port even when 0 was asked for.
    std::printf("Serving %s on http://127.0.0.1:%d\n", root.c_str(), bound);
    std::fflush(stdout);
    server.listen_after_bind();
    // Reached once the server has stopped, before it is destroyed at the end of main.
    running = nullptr;
    return 0;
}
