package games.core;

import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import javax.imageio.ImageIO;

/** What the native tests ask of the Java side: the record, the answers, and calls into the game. */
public final class TestHost {
    private TestHost() {}

    /**
     * Loads the game's library for this class loader: the JVM binds a class's native methods
     * only from libraries its own loader loaded.
     */
    public static void loadLibrary(String path) {
        System.load(path);
    }

    public static String takeCalls() {
        return HostRecord.takeCalls();
    }

    public static void answerDeviceId(String id) {
        HostRecord.deviceIdAnswer = id;
    }

    /** The named host method throws after recording its call; null for none. */
    public static void throwFrom(String method) {
        HostRecord.throwFrom = method;
    }

    public static void raise(int id) {
        NativeCall.SendBroadCastGameEvent(id);
    }

    public static void raise(int id, String data) {
        NativeCall.SendBroadCastGameEvent(id, data);
    }

    public static void completeDownload(byte[] picture, String url) {
        NativeCall.CompleteDownloadImage(picture, url);
    }

    public static void updateDeviceInfo(String json) {
        NativeCall.UpdateDeviceInfo(json);
    }

    /** Raises the event from a Java thread of its own, as a host's worker would, and waits for it. */
    public static void raiseFromWorker(int id, String data) throws InterruptedException {
        Thread worker = new Thread(() -> NativeCall.SendBroadCastGameEvent(id, data), "host-worker");
        worker.start();
        worker.join();
    }

    /** A PNG of one colour (0xAARRGGBB). */
    public static byte[] png(int width, int height, int argb) throws IOException {
        BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) image.setRGB(x, y, argb);
        }
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        ImageIO.write(image, "png", bytes);
        return bytes.toByteArray();
    }
}
