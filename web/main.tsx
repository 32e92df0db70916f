import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { FirstPage } from './shell/FirstPage';

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <FirstPage />
  </StrictMode>,
);
