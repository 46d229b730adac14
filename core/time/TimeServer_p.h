#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace timeserver::internal {

// A datagram socket connected to the time server, closed with this object: the part of the
// exchange that differs between systems (TimeServer_unix.cpp, TimeServer_win.cpp).
class DatagramSocket {
public:
    enum class Opened { Open, NotFound, Failed };
    enum class Wait { Readable, Quiet, Failed };

    DatagramSocket() = default;
    ~DatagramSocket();
    DatagramSocket(const DatagramSocket&) = delete;
    DatagramSocket& operator=(const DatagramSocket&) = delete;

    // Connected to the first address of `host` that takes a socket: the system then drops
    // datagrams from anywhere else.
    Opened open(const std::string& host, std::uint16_t port);
    bool send(std::span<const std::uint8_t> bytes);
    // Quiet where nothing came within `limit`.
    Wait waitReadable(std::chrono::milliseconds limit);
    // The datagram that came; none where the port refused it (nothing listens there).
    std::optional<std::vector<std::uint8_t>> receive();

private:
    std::intptr_t m_handle = -1;
};

} // namespace timeserver::internal
