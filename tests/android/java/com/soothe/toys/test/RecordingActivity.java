package com.soothe.toys.test;

import com.soothe.toys.GameHost;
import com.soothe.toys.GamePlayer;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * A host activity for the tests: records every call ("changeState 1",
 * "showTip 你好") and answers from fields the test sets. A call to the
 * method named in failIn throws instead.
 */
public class RecordingActivity implements GameHost {
    public int status = 7;
    public boolean adProj = false;
    public boolean reward = true;
    public boolean order = false;
    public String channel = "vivo";
    public int age = 12;
    public String failIn = "";
    /** A call to this method tries to stop the game from inside its frame; stopAnswer is the answer. */
    public String stopIn = "";
    public boolean stopAnswer = true;

    private final List<String> calls = Collections.synchronizedList(new ArrayList<>());

    private void record(String method, String call) {
        calls.add(call);
        if (method.equals(stopIn)) stopAnswer = GamePlayer.stop();
        if (method.equals(failIn)) throw new IllegalStateException("the host failed in " + method);
    }

    public String[] calls() {
        synchronized (calls) {
            return calls.toArray(new String[0]);
        }
    }

    public void clearCalls() {
        calls.clear();
    }

    @Override
    public int getStatus() {
        record("getStatus", "getStatus");
        return status;
    }

    @Override
    public boolean getAdProj() {
        record("getAdProj", "getAdProj");
        return adProj;
    }

    @Override
    public boolean getReward() {
        record("getReward", "getReward");
        return reward;
    }

    @Override
    public boolean getOrder() {
        record("getOrder", "getOrder");
        return order;
    }

    @Override
    public String getChannel() {
        record("getChannel", "getChannel");
        return channel;
    }

    @Override
    public int getAge() {
        record("getAge", "getAge");
        return age;
    }

    @Override
    public void changeState(int state) {
        record("changeState", "changeState " + state);
    }

    @Override
    public void openVideo(int num) {
        record("openVideo", "openVideo " + num);
    }

    @Override
    public void pay(int num) {
        record("pay", "pay " + num);
    }

    @Override
    public void exit() {
        record("exit", "exit");
    }

    @Override
    public void clickYS() {
        record("clickYS", "clickYS");
    }

    @Override
    public void moreGame() {
        record("moreGame", "moreGame");
    }

    @Override
    public void showTip(String text) {
        record("showTip", "showTip " + text);
    }

    @Override
    public void openNativeIcon(int num) {
        record("openNativeIcon", "openNativeIcon " + num);
    }

    @Override
    public void closeNativeIcon() {
        record("closeNativeIcon", "closeNativeIcon");
    }

    @Override
    public void vibrate(int milliseconds) {
        record("vibrate", "vibrate " + milliseconds);
    }

    /** Sends a callback from a thread of its own, as a host's SDK does, and waits for it. */
    public static void sendFromThread(String object, String method, String arg) throws InterruptedException {
        Thread t = new Thread(() -> GamePlayer.sendMessage(object, method, arg), "host-callback");
        t.start();
        t.join();
    }

    /** Threads at once, each sending `each` callbacks. */
    public static void sendFromThreads(int threads, int each, String method) throws InterruptedException {
        List<Thread> all = new ArrayList<>();
        for (int i = 0; i < threads; ++i) {
            Thread t = new Thread(() -> {
                for (int k = 0; k < each; ++k) GamePlayer.sendMessage("RewardNode", method, "");
            }, "host-callback-" + i);
            all.add(t);
            t.start();
        }
        for (Thread t : all) t.join();
    }

    /** GamePlayer.stop() from a thread other than the game's: its answer. */
    public static boolean stopFromThread() throws InterruptedException {
        boolean[] answer = {true};
        Thread t = new Thread(() -> answer[0] = GamePlayer.stop(), "ui");
        t.start();
        t.join();
        return answer[0];
    }

    /** A lifecycle call from the activity's own thread rather than the game's. */
    public static void lifecycleFromThread(String which) throws InterruptedException {
        Runnable call;
        switch (which) {
            case "pause": call = GamePlayer::pause; break;
            case "resume": call = GamePlayer::resume; break;
            case "back": call = GamePlayer::back; break;
            default: call = GamePlayer::lowMemory; break;
        }
        Thread t = new Thread(call, "ui");
        t.start();
        t.join();
    }
}
