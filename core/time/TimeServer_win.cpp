#include "core/time/TimeServer_p.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <memory>

namespace timeserver::internal {

namespace {

struct AddressList {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

class Socket {
public:
    explicit Socket(SOCKET handle) : m_handle(handle) {}
    ~Socket()
    {
        if (m_handle != INVALID_SOCKET)
            closesocket(m_handle);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    SOCKET handle() const { return m_handle; }

private:
    SOCKET m_handle;
};

// Winsock is started once for the process, and left started: it ends with it.
bool winsockStarted()
{
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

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
SOCKET connectedSocket(const addrinfo* addresses)
{
    for (const addrinfo* address = addresses; address; address = address->ai_next) {
        const SOCKET handle = socket(address->ai_family, address->ai_socktype, address->ai_protocol);
        if (handle == INVALID_SOCKET)
            continue;
        if (connect(handle, address->ai_addr, static_cast<int>(address->ai_addrlen)) == 0) {
            SetHandleInformation(reinterpret_cast<HANDLE>(handle), HANDLE_FLAG_INHERIT, 0);
            return handle;
        }
        closesocket(handle);
    }
    return INVALID_SOCKET;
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
    if (!winsockStarted())
        return result;
    const auto addresses = addressesOf(host, port);
    if (!addresses) {
        result.outcome = Exchange::Outcome::NotFound;
        return result;
    }
    const Socket socket(connectedSocket(addresses.get()));
    if (socket.handle() == INVALID_SOCKET)
        return result;
    result.sent = systemNow();
    const int length = static_cast<int>(question.size());
    if (send(socket.handle(), reinterpret_cast<const char*>(question.data()), length, 0) != length)
        return result;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[512];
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
        const long wait = static_cast<long>(std::min(left, stopSlice).count());
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(socket.handle(), &readable);
        timeval timeout{0, wait * 1000};
        const int ready = select(0, &readable, nullptr, nullptr, &timeout);
        if (ready < 0)
            return result;
        if (ready == 0)
            continue;
        const int count = recv(socket.handle(), buffer, sizeof buffer, 0);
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
