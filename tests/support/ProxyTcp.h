#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace prueba {

// A TCP relay on the loopback between the program and a server of the
// test run, to play a network that fails at a chosen moment: it listens on
// 127.0.0.1 (a free port of the system's choosing) and passes every
// connection's bytes both ways to 127.0.0.1:<puertoDestino>.
//
// Armed, it watches what the clients send for the text "COMMIT" (as
// psqlODBC sends a transaction's confirmation) and cuts that connection:
// - AntesDeConfirmar: the COMMIT is not passed on; the server sees its
//   client vanish and drops the transaction.
// - TrasConfirmar: the COMMIT is passed on, the proxy waits for the
//   server's answer (the transaction is confirmed by then) and drops it; the
//   client sees its connection closed before any answer.
// One cut per arming. Other connections, and later ones, go on untouched.
//
// Delayed, it holds every chunk it reads for the given time before passing
// it on, each way: a network farther away (the machines' kernel has no
// netem). Chunks keep their order; a cut passes what it held on first.
// It also counts round trips: a turn each time a client speaks after its
// server has answered (or for the first time), over every connection.
//
// Bounded: it runs on a thread of its own for at most `vida`, every wait
// is a short poll, and the destructor stops it and closes every socket.
class ProxyTcp {
public:
    enum class Corte { Ninguno, AntesDeConfirmar, TrasConfirmar };

    explicit ProxyTcp(int puertoDestino, std::chrono::seconds vida = std::chrono::seconds(120));
    ~ProxyTcp();
    ProxyTcp(const ProxyTcp&) = delete;
    ProxyTcp& operator=(const ProxyTcp&) = delete;

    bool valido() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    int puerto() const { return puerto_; }

    void armar(Corte corte) { armado_ = corte; }
    // Connections cut so far.
    int cortes() const { return cortes_; }

    // The delay each way; a round trip costs twice this.
    void retrasar(std::chrono::microseconds porSentido) { retraso_ = porSentido; }
    // Request/answer turns so far, and back to zero.
    long rondas() const { return rondas_; }
    void reiniciarRondas() { rondas_ = 0; }

private:
    void correr();

    int puertoDestino_;
    int puerto_ = 0;
    int escucha_ = -1;
    QString error_;
    std::chrono::steady_clock::time_point fin_;
    std::atomic<Corte> armado_{Corte::Ninguno};
    std::atomic<int> cortes_{0};
    std::atomic<std::chrono::microseconds> retraso_{std::chrono::microseconds(0)};
    std::atomic<long> rondas_{0};
    std::atomic<bool> parar_{false};
    std::thread hilo_;
};

}  // namespace prueba
