// The account services the frame keeps running while it is mounted.
import { useEffect } from 'react';
import {
  getDeviceId,
  startCategorySyncObserver,
  startCommentSyncObserver,
  startInboxPolling,
  startOnlineFlush,
  stopCategorySyncObserver,
  stopCommentSyncObserver,
  stopInboxPolling,
  stopOnlineFlush,
} from '../../account';
import { useAppStore } from '../store';

export function useAccountServices(): void {
  const authStatus = useAppStore((s) => s.auth.status);
  useEffect(() => {
    startCommentSyncObserver();
    startCategorySyncObserver();
    startOnlineFlush(getDeviceId());
    return () => {
      stopCommentSyncObserver();
      stopCategorySyncObserver();
      stopOnlineFlush();
    };
  }, []);
  useEffect(() => {
    if (authStatus !== 'authenticated') return;
    startInboxPolling();
    return () => stopInboxPolling();
  }, [authStatus]);
}
