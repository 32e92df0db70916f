// The frame's one connection watcher for the window's AI client.
import { useEffect } from 'react';
import { startConnectionWatcher } from './client/connectionWatcher';
import { apiClient } from './client/instance';

export function useAiConnection(): void {
  useEffect(() => startConnectionWatcher({ client: apiClient }), []);
}
