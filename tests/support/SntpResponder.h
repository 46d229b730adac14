/*
 * Answers SNTP questions over UDP from a thread that the constructor starts once the socket is
 * bound, so the port is known before a test can ask. The thread waits for a packet, counts it, and
 * builds the answer from the question's own bytes and the shifted clock, spoiled as the chosen
 * manner demands. The test's thread and the serving one share two atomics, the stop flag and the
 * count of questions; the rest is set before the thread starts. Stopping joins the thread first
 * and closes the socket after.
 */
#pragma once

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>

// A time server on the loopback address, on a port of its own, in the test's process: it answers
// each question with the system clock plus `ahead`, or in one of the ways a server must not be
// believed.
class SntpResponder {
public:
    enum class Manner {
        Right,       // a stratum 2 server's answer to the question
        WrongOrigin, // an answer to some other question
        KissOfDeath, // stratum 0, "RATE"
        Silent,      // none at all
    };

    explicit SntpResponder(std::chrono::seconds serverAhead, Manner answering = Manner::Right)
        : ahead(serverAhead), manner(answering)
    {
#ifdef _WIN32
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
#endif
        socket = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The port in `address` is still 0, so the system picks a free one; getsockname() then
        // tells which.
        if (bind(socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no loopback port for the time server");
        m_port = ntohs(address.sin_port);
        thread = std::thread([this] { serve(); });
    }
    ~SntpResponder()
    {
        stop();
    }
    SntpResponder(const SntpResponder&) = delete;
    SntpResponder& operator=(const SntpResponder&) = delete;

    // As the settings name it.
    std::string name() const
    {
        return "127.0.0.1:" + std::to_string(m_port);
    }
    std::uint16_t port() const
    {
        return m_port;
    }
    int questions() const
    {
        return asked.load();
    }

    // The server stops answering, and its port is closed.
    void stop()
    {
        // A second call finds the thread already joined and returns, so a test may stop the server
        // itself before the destructor does.
        if (!thread.joinable())
            return;
        stopping = true;
        // The thread still uses the socket until it has ended, so the closing comes after the
        // join.
        thread.join();
#ifdef _WIN32
        closesocket(socket);
#else
        close(socket);
#endif
    }

private:
#ifdef _WIN32
    using Descriptor = SOCKET;
    using socklen_t = int;
#else
    using Descriptor = int;
#endif
    using Packet = std::array<std::uint8_t, 48>;

    bool questionWaits()
    {
#ifdef _WIN32
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(socket, &readable);
        // 50 milliseconds, as in the poll() below: the wait must end by itself for serve() to see
        // `stopping` when no question comes.
        timeval wait{0, 50'000};
        return select(0, &readable, nullptr, nullptr, &wait) > 0;
#else
        pollfd waiting{socket, POLLIN, 0};
        return poll(&waiting, 1, 50) > 0;
#endif
    }

    void serve()
    {
        while (!stopping) {
            if (!questionWaits())
                continue;
            Packet question{};
            sockaddr_storage from{};
            socklen_t length = sizeof from;
            const auto count = recvfrom(socket, reinterpret_cast<char*>(question.data()), 48, 0,
                                        reinterpret_cast<sockaddr*>(&from), &length);
            // Packets of fewer than 48 bytes are neither counted nor answered.
            if (count != 48)
                continue;
            // Counted before the manner is looked at, so a silent server's questions show in
            // questions() too.
            ++asked;
            if (manner == Manner::Silent)
                continue;
            const Packet answer = answerTo(question);
            sendto(socket, reinterpret_cast<const char*>(answer.data()), 48, 0, reinterpret_cast<sockaddr*>(&from),
                   length);
        }
    }

    Packet answerTo(const Packet& question) const
    {
        Packet answer{};
        answer[0] = (4 << 3) | 4; // version 4, server
        answer[1] = manner == Manner::KissOfDeath ? 0 : 2;
        if (manner == Manner::KissOfDeath) {
            const char code[] = "RATE";
            for (int i = 0; i < 4; ++i)
                answer[12 + i] = static_cast<std::uint8_t>(code[i]);
        }
        // The client's transmit time, bytes 40 to 47, goes back as the origin time, bytes 24 to
        // 31, by which a client matches an answer to its question.
        for (int i = 0; i < 8; ++i)
            answer[24 + i] = question[40 + i];
        // One flipped bit is enough to make the origin differ from what was sent.
        if (manner == Manner::WrongOrigin)
            answer[31] ^= 1;
        const std::uint64_t now = ntpNow();
        // One reading serves as both receive and transmit time, as if answering took no time.
        put(answer, 32, now);
        put(answer, 40, now);
        return answer;
    }

    std::uint64_t ntpNow() const
    {
        const auto sinceUnix = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::system_clock::now().time_since_epoch() + ahead);
        const std::uint64_t seconds = static_cast<std::uint64_t>(sinceUnix.count() / 1'000'000) + 2'208'988'800U;
        // The microseconds left over become 32 bits of binary fraction: 500,000 gives 2^31, half a
        // second. The shifted value stays below 2^52, so it cannot overflow.
        const std::uint64_t fraction = (static_cast<std::uint64_t>(sinceUnix.count() % 1'000'000) << 32) / 1'000'000;
        return (seconds << 32) | fraction;
    }

    static void put(Packet& packet, int at, std::uint64_t value)
    {
        // Highest byte first, as NTP sends its numbers: the first shift is 56, the last 0.
        for (int i = 0; i < 8; ++i)
            packet[at + i] = static_cast<std::uint8_t>(value >> (56 - 8 * i));
    }

    const std::chrono::seconds ahead;
    const Manner manner;
    Descriptor socket;
    std::uint16_t m_port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> asked{0};
    std::thread thread;
};
