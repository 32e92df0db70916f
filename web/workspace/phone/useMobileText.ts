import { useCallback } from 'react';
import { useI18n } from '../../i18n';

/** The phone screens' texts: keys of the `mobile` namespace. */
export function useMobileText(): (key: string, params?: Record<string, string | number>) => string {
  const { t } = useI18n();
  return useCallback((key, params) => t(`mobile.${key}`, params), [t]);
}
