/*
 * Carries the exchange's datagrams over POSIX sockets. open must succeed before the other calls,
 * and only once per object, since it sets m_handle without closing an earlier socket; the
 * destructor closes the one it set.
 */
#include "core/time/TimeServer_p.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace timeserver::internal {

namespace {

struct AddressList {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

std::unique_ptr<addrinfo, AddressList> addressesOf(const std::string& host, std::uint16_t port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    addrinfo* list = nullptr;
    // A lookup error of whatever kind gives null, which open reports as NotFound.
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list) != 0)
        return nullptr;
    return std::unique_ptr<addrinfo, AddressList>(list);
}

} // namespace

DatagramSocket::~DatagramSocket()
{
    if (m_handle >= 0)
        close(static_cast<int>(m_handle));
}

DatagramSocket::Opened DatagramSocket::open(const std::string& host, std::uint16_t port)
{
    const auto addresses = addressesOf(host, port);
    if (!addresses)
        return Opened::NotFound;
    for (const addrinfo* address = addresses.get(); address; address = address->ai_next) {
        // Close-on-exec keeps the socket out of programs this process starts.
        const int descriptor = socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
        if (descriptor < 0)
            continue;
        // For UDP, connect sends nothing: it fixes the peer's address. It fails, for example,
        // where no route leads there, and the next address gets its turn.
        if (connect(descriptor, address->ai_addr, address->ai_addrlen) == 0) {
            m_handle = descriptor;
            return Opened::Open;
        }
        close(descriptor);
    }
    return Opened::Failed;
}

bool DatagramSocket::send(std::span<const std::uint8_t> bytes)
{
    return ::send(static_cast<int>(m_handle), bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
        static_cast<ssize_t>(bytes.size());
}

DatagramSocket::Wait DatagramSocket::waitReadable(std::chrono::milliseconds limit)
{
    pollfd waiting{static_cast<int>(m_handle), POLLIN, 0};
    const int ready = poll(&waiting, 1, static_cast<int>(limit.count()));
    // A signal that cuts the wait short is no failure: the caller looks at its stop token and
    // deadline, then waits again.
    if (ready < 0)
        return errno == EINTR ? Wait::Quiet : Wait::Failed;
    // An error pending on the socket also counts as Readable, and recv then reports it.
    return ready == 0 ? Wait::Quiet : Wait::Readable;
}

std::optional<std::vector<std::uint8_t>> DatagramSocket::receive()
{
    std::uint8_t buffer[512];
    const ssize_t count = recv(static_cast<int>(m_handle), buffer, sizeof buffer, 0);
    if (count < 0)
        return std::nullopt;
    return std::vector<std::uint8_t>(buffer, buffer + count);
}

} // namespace timeserver::internal
