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

class Socket {
public:
    explicit Socket(int descriptor) : m_descriptor(descriptor) {}
    ~Socket()
    {
        if (m_descriptor >= 0)
            close(m_descriptor);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int descriptor() const { return m_descriptor; }

private:
    int m_descriptor;
};

std::unique_ptr<addrinfo, AddressList> addressesOf(const std::string& host, std::uint16_t port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    addrinfo* list = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list) != 0)
        return nullptr;
    return std::unique_ptr<addrinfo, AddressList>(list);
}

// A socket connected to the first address that takes one: the system then drops datagrams from
// anywhere else.
int connectedSocket(const addrinfo* addresses)
{
    for (const addrinfo* address = addresses; address; address = address->ai_next) {
        const int descriptor = socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
        if (descriptor < 0)
            continue;
        if (connect(descriptor, address->ai_addr, address->ai_addrlen) == 0)
            return descriptor;
        close(descriptor);
    }
    return -1;
}

} // namespace

sntp::Moment systemNow()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

Exchange exchange(const std::string& host, std::uint16_t port, std::span<const std::uint8_t> question,
                  std::chrono::milliseconds limit, const std::stop_token& stop)
{
    Exchange result;
    const auto addresses = addressesOf(host, port);
    if (!addresses) {
        result.outcome = Exchange::Outcome::NotFound;
        return result;
    }
    const Socket socket(connectedSocket(addresses.get()));
    if (socket.descriptor() < 0)
        return result;
    result.sent = systemNow();
    if (send(socket.descriptor(), question.data(), question.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(question.size()))
        return result;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::uint8_t buffer[512];
    for (;;) {
        if (stop.stop_requested()) {
            result.outcome = Exchange::Outcome::CalledOff;
            return result;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.outcome = Exchange::Outcome::NoAnswer;
            return result;
        }
        pollfd waiting{socket.descriptor(), POLLIN, 0};
        const int ready = poll(&waiting, 1, static_cast<int>(std::min(left, stopSlice).count()));
        if (ready < 0 && errno != EINTR)
            return result;
        if (ready <= 0)
            continue;
        const ssize_t count = recv(socket.descriptor(), buffer, sizeof buffer, 0);
        result.received = systemNow();
        // Refused by the port (nothing listens there): as no answer, tried again later.
        if (count < 0) {
            result.outcome = Exchange::Outcome::NoAnswer;
            return result;
        }
        result.bytes.assign(buffer, buffer + count);
        result.outcome = Exchange::Outcome::Received;
        return result;
    }
}

} // namespace timeserver::internal
